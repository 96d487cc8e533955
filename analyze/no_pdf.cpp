// chart --pdf in a build without Qt: refused, and nothing written.
#include "card_pdf.h"

#include "card_text.h"

bool WriteChartCardPdf(const ChartCard &, Paper, const std::string &path, std::string &error)
{
    error =
        "cannot draw " + Quoted(path) + ": this zintra-analyze was built without Qt, which draws the card";
    return false;
}
