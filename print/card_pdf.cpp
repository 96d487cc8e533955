#include "card_pdf.h"

#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <optional>

#include "card_text.h"
#include "chart_card_paint.h"
#include "text_file.h"

bool WriteChartCardPdf(const ChartCard &card, Paper paper, const std::string &path, std::string &error)
{
    // Qt draws text only with an application; one of its own, on the offscreen platform whatever
    // QT_QPA_PLATFORM says, so that a terminal without a display will do.
    static int argc = 3;
    static char name[] = "zintra-analyze", option[] = "-platform", platform[] = "offscreen";
    static char *argv[] = {name, option, platform, nullptr};
    // Its notes on the platform (no runtime folder, say) are no news to the tool's user: only a
    // fatal one is written, as Qt would.
    struct QuietQt {
        QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
                if (type == QtFatalMsg)
                    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            });
        ~QuietQt() { qInstallMessageHandler(previous); }
    };
    // The application sets the C library's locale from the environment: the program gets its
    // own back when the application goes.
    struct KeptLocale {
        std::string name = std::setlocale(LC_ALL, nullptr);
        ~KeptLocale() { std::setlocale(LC_ALL, name.c_str()); }
    };
    std::optional<QuietQt> quiet;
    std::optional<KeptLocale> locale;
    std::optional<QGuiApplication> application;
    if (!QCoreApplication::instance()) {
        quiet.emplace();
        locale.emplace();
        application.emplace(argc, argv);
    } else if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        error = "cannot draw " + Quoted(path) + ": the program's Qt application draws nothing";
        return false;
    }
    QByteArray pdf;
    QString fault;
    if (!ChartCardPdf(card, QPageSize(paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter), pdf, fault)) {
        // The window's sentence as a message's clause: "the chart does not fit ...".
        if (fault.endsWith(QLatin1Char('.')))
            fault.chop(1);
        error = "cannot draw " + Quoted(path) + ": " + (fault.left(1).toLower() + fault.mid(1)).toStdString();
        return false;
    }
    return WriteTextFileWhole(
        path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())), error);
}
