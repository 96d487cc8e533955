/*
 * Builds a plain-text report of the game counters and shows it in a window with a Close button and
 * a text box. The report is rebuilt from GameState and PayTable when the window is constructed,
 * when it is activated and when the program shows it. Whichever control had the focus when the
 * window was hidden gets the focus back when the window is next shown.
 */
#include "stats.h"

#include <QStringList>

#include "cards.h"
#include "game.h"
#include "text.h"

namespace {

// "Runs                 : 3": the label padded to 20 characters, so the colons line up.
QString ReportLine(const char *label, std::int64_t value)
{
    // A field width of -20 pads the label on the right, so it is left-aligned.
    return QStringLiteral("%1 : %2").arg(QString::fromLatin1(label), -20).arg(value);
}

QString PercentText(std::int64_t numerator, std::int64_t divisor)
{
    return QStringLiteral(" (%1%)").arg(QString::fromStdString(FormatFixed(Percent(numerator, divisor), 4)));
}

}  // namespace

TForm2::TForm2(QWidget *parent) : SideWindow(parent, QStringLiteral("Statistics"), 633, 402)
{
    BitBtn1 = placeControl(new QPushButton(QStringLiteral("Close"), this), 288, 368, 65, 25);
    Memo1 = placeControl(new QPlainTextEdit(this), 24, 16, 577, 337);
    Memo1->setFont(designFont(QStringLiteral("Courier New"), 13));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);  // Tab moves on, as Escape does before closing
    useWhiteLook(Memo1);
    setTabOrder(BitBtn1, Memo1);
    BitBtn1->setFocus();
    focusedControl = BitBtn1;

    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
    controlsCreated();
    BuildStatisticsReport();
}

void TForm2::BuildStatisticsReport()
{
    QStringList lines;
    lines << QStringLiteral("Statistics:") << QString() << ReportLine("Runs", GameState.Runs) << QString();
    // Rows run from PayTable index 9 down to 0, which gives ten lines. Add the four lines above
    // and the three below, and the report has 17 lines.
    for (int row = 9; row >= 0; --row) {
        const win &entry = PayTable[row];
        // Each category's percentage is its count measured against Runs.
        lines << ReportLine(entry.Name.c_str(), entry.Count) + PercentText(entry.Count, GameState.Runs);
    }
    lines << QString() << ReportLine("Coins inserted", GameState.CoinsInserted)
          << ReportLine("Coins won", GameState.CoinsWon)
            + PercentText(GameState.CoinsWon, GameState.CoinsInserted);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm2::BitBtn1Click()
{
    CloseToMainWindow(this);
}

void TForm2::FormActivate()
{
    BuildStatisticsReport();
}

bool TForm2::FormKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    // Moving the focus before closing means hideEvent records the next control, so the window
    // reopens with that control focused.
    focusNextChild();
    CloseToMainWindow(this);
    return true;
}

bool TForm2::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return SideWindow::event(event);
}

void TForm2::showEvent(QShowEvent *event)
{
    SideWindow::showEvent(event);
    // Without a window manager (and on the offscreen platform) activation can come late or
    // not at all, so the report is also rebuilt whenever the window is shown.
    if (!event->spontaneous()) {
        BuildStatisticsReport();
        if (focusedControl)
            focusedControl->setFocus(Qt::OtherFocusReason);
    }
}

void TForm2::hideEvent(QHideEvent *event)
{
    // Only hides made by the program record the focus, which matches the non-spontaneous restore
    // in showEvent.
    if (!event->spontaneous())
        focusedControl = focusWidget();
    SideWindow::hideEvent(event);
}
