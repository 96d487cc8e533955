#include "why_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include <array>

#include "card_grid.h"
#include "card_text.h"
#include "coin_text.h"
#include "fonts.h"
#include "side_window.h"
#include "why.h"

namespace {

// The cards of a hold, hearts and diamonds in red.
QString cardsHtml(const THand &hand, unsigned held)
{
    QStringList cards;
    for (const QString &card : fromText(HeldCardsText(hand, held)).split(QLatin1Char(' ')))
        cards << (isRedCard(card) ? QStringLiteral("<span style=\"color:#c00000\">%1</span>").arg(card.toHtmlEscaped())
                                  : card.toHtmlEscaped());
    return cards.join(QLatin1Char(' '));
}

// A figure keeps a little room from the one before it.
QString cell(const QString &text, bool bold, bool right = true)
{
    return QStringLiteral("<td align=\"%1\">%2%3</td>")
        .arg(right ? QStringLiteral("right") : QStringLiteral("left"), right ? QStringLiteral("&nbsp;&nbsp;&nbsp;") : QString(),
            bold ? "<b>" + text + "</b>" : text);
}

// The lines where either hold has draws, the one the difference comes from marked yellow, and
// the totals in bold.
QString tableHtml(const WhyReport &why)
{
    const auto perCoin = [&](std::int64_t units) { return fromText(PerCoinText(units, why.Bet)); };
    const auto row = [&](const QString &name, const std::array<std::int64_t, 2> &draws,
                         const std::array<std::int64_t, 2> &values, bool bold, bool marked) {
        QString cells = cell(name, bold, false);
        for (int k = 0; k < 2; ++k)
            cells += cell(fromText(GroupedText(draws[k])), bold) + cell(perCoin(values[k]), bold);
        return (marked ? QStringLiteral("<tr bgcolor=\"#ffff80\">%1</tr>") : QStringLiteral("<tr>%1</tr>")).arg(cells);
    };
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    html += QStringLiteral("<tr><td><b>Why</b></td><td colspan=\"2\" align=\"right\">&nbsp;&nbsp;Yours: %1</td>"
                           "<td colspan=\"2\" align=\"right\">&nbsp;&nbsp;%2: %3</td></tr>")
                .arg(cardsHtml(why.Hand, why.Held[0]),
                    why.ByChart ? QStringLiteral("Chart's") : QStringLiteral("Best"), cardsHtml(why.Hand, why.Held[1]));
    html += QStringLiteral("<tr>") + cell(QStringLiteral("Pay line"), false, false)
        + cell(QStringLiteral("Draws"), false) + cell(QStringLiteral("Value/coin"), false)
        + cell(QStringLiteral("Draws"), false) + cell(QStringLiteral("Value/coin"), false) + QStringLiteral("</tr>");
    for (std::size_t i = 0; i < why.Lines.size(); ++i) {
        const WhyLine &line = why.Lines[i];
        html += row(fromText(line.Name).toHtmlEscaped(), line.Draws, line.Value, false,
            static_cast<int>(i) == why.Deciding);
    }
    return html + row(QStringLiteral("All draws"), why.Draws, why.Value, true, false) + QStringLiteral("</table>");
}

}  // namespace

WhyView::WhyView()
{
    const QFont font = designFont(QStringLiteral("MS Sans Serif"), 12);
    table = new QLabel;
    table->setFont(font);
    table->setTextFormat(Qt::RichText);
    sentence = new QLabel;
    sentence->setFont(font);
    sentence->setWordWrap(true);
    setAutoFillBackground(true);
    useWhiteLook(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(2);
    layout->addWidget(table);
    layout->addWidget(sentence);
    hide();
}

void WhyView::showDecision(const Game *game, const JudgedDecision &decision)
{
    if (!game || !NeedsWhy(decision)) {
        hide();
        return;
    }
    const WhyReport why = ExplainDecision(*game, decision);
    table->setText(tableHtml(why));
    sentence->setText(fromText(WhySentence(why)));
    show();
}

QString chartWordsTip(const QString &verdict)
{
    return fromText(ChartWordsHelp(verdict.toStdString()));
}
