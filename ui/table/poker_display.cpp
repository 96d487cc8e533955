// The table as the game's display.
#include "poker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <ctime>

#include "controls.h"
#include "new_game.h"
#include "picture.h"
#include "resources.h"
#include "simul.h"

// The monotonic clock at the resolution of the system tick (a few milliseconds): read after
// every hand of a fast run, where the precise clock would cost a good part of the hand.
static std::int64_t coarseNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void TForm1::showTableAndPaint()
{
    table_.flush();
    repaint();
    lastPaint_ = coarseNanoseconds();
}

void TForm1::SetMessageLine(std::string_view text)
{
    table_.setMessage(text);
}

void TForm1::ResetTopLights()
{
    table_.resetTopLights();
}

void TForm1::SetTopLights(const CardMask &mask)
{
    if (YellowLights1->isChecked())
        table_.lightTop(BitsFromMask(mask));
}

void TForm1::ResetBottomLights()
{
    table_.resetBottomLights();
}

void TForm1::SetBottomLights(const CardMask &mask)
{
    if (BestPlayOn1->isChecked())
        table_.lightBottom(BitsFromMask(mask));
}

void TForm1::ShowCardFace(int position, CardCode code)
{
    table_.setCard(position, code);
}

void TForm1::ClearCardFaces()
{
    table_.clearCards();
}

std::string_view TForm1::HoldCaption(int position) const
{
    return table_.holdCaption(position);
}

void TForm1::SetHoldCaption(int position, std::string_view text)
{
    table_.setHoldCaption(position, text);
}

bool TForm1::HoldOverlayVisible(int position) const
{
    return table_.overlayVisible(position);
}

void TForm1::SetHoldOverlayVisible(int position, bool visible)
{
    table_.setOverlayVisible(position, visible);
}

void TForm1::ShowCreditsAndBet()
{
    table_.setCreditsAndBet(GameState.Credits, GameState.Bet);
}

void TForm1::SetReturnDisplay(std::string_view text)
{
    table_.setReturnText(text);
}

void TForm1::SetPayTableCell(int column, int row, std::string_view text)
{
    StringGrid1->setCell(column, row, QString::fromUtf8(text));
}

// During a fast run the table is painted between hands instead (ProcessMessages).
void TForm1::RepaintMainWindow()
{
    if (!table_.fastRun())
        showTableAndPaint();
}

std::string TForm1::Caption() const
{
    return windowTitle().toStdString();
}

void TForm1::SetCaption(std::string_view text)
{
    setWindowTitle(QString::fromUtf8(text));
}

void TForm1::SetDrawCaption(std::string_view text)
{
    table_.setDrawCaption(text);
}

void TForm1::SetMainWindowEnabled(bool enabled)
{
    enableTable(enabled);
}

void TForm1::ShowMainWindow()
{
    show();
    raise();
    activateWindow();
    // Without a window manager nothing keeps a side window that is still open (the new game
    // window after a run used up the credits) above the table.
    if (QWidget *side = ShownSideWindow())
        side->raise();
    showTableAndPaint();
}

// Once the table is closed nobody listens: the hand in play finishes without waiting.
void TForm1::PlayCardSound()
{
    if (!closed_)
        Sound.Play("start_wav", true);
}

void TForm1::PlayWinSound()
{
    if (!closed_)
        Sound.Play("tada_wav", false);
}

bool TForm1::SoundMenuChecked() const
{
    return SoundOn1->isChecked();
}

void TForm1::OpenNewGameWindow()
{
    OpenSideWindow(Form3);
}

int TForm1::SimulationBetIndex() const
{
    return Form4 ? Form4->ComboBox1->currentIndex() : -1;
}

// Decoded once per resource, whatever the spelling of its name.
std::unique_ptr<Picture> TForm1::LoadPicture(std::string_view name)
{
    const Resource *resource = FindResource(name);
    if (!resource)
        return std::make_unique<QtPicture>();
    auto cached = pictureCache_.constFind(resource);
    if (cached == pictureCache_.constEnd())
        cached = pictureCache_.insert(resource, decodePicture(*resource));
    return std::make_unique<QtPicture>(*cached);
}

void TForm1::SetHoldImage(const Picture &picture)
{
    const auto *hold = dynamic_cast<const QtPicture *>(&picture);
    for (TImage *overlay : overlays_)
        overlay->setPicture(hold ? hold->Pixmap : QPixmap(), hold ? hold->Sharp : QPixmap());
}

// The pause keeps the windows painted (a side window just closed leaves no picture behind)
// and ends at once when the table is closed. Clicks, keys and menu shortcuts are held back
// (eventFilter) and handed on after the deal, in order; timers wait in the queue; an
// activation waits for the end of the pause (FormActivate).
void TForm1::Pause(int milliseconds)
{
    // No pause at all for 0 ms: a zero sleep would still cost a system call per card.
    if (milliseconds <= 0 || closed_)
        return;
    constexpr int PollMilliseconds = 5;
    const QDeadlineTimer end(milliseconds, Qt::PreciseTimer);
    pausing_ = true;
    for (;;) {
        // The window system's input is handled, so that the table's close request is seen
        // at once (a window system may queue it with the clicks and keys).
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        const qint64 left = end.remainingTime();
        if (closed_ || left <= 0)
            break;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, PollMilliseconds)));
    }
    pausing_ = false;
    if (activationWaiting_) {
        activationWaiting_ = false;
        QMetaObject::invokeMethod(this, &TForm1::FormActivate, Qt::QueuedConnection);
    }
    // Queued, so that it runs once the deal is over: a call that comes up in the next pause of
    // the same deal waits for this one again.
    if (!heldInput_.empty())
        QMetaObject::invokeMethod(this, &TForm1::releaseHeldInput, Qt::QueuedConnection);
}

// Hands on the input held back during the pauses of a deal, oldest first. A released key may
// deal again: its pauses hold what comes meanwhile behind what was held before, and this goes
// on with the rest once that deal is over. Once the table is closed, nobody listens.
void TForm1::releaseHeldInput()
{
    while (!heldInput_.empty() && !pausing_) {
        if (closed_) {
            heldInput_.clear();
            return;
        }
        heldInput_.releaseOldest();
    }
}

// Called after every hand of a fast run. Looking into the event queue costs about as much as
// a whole hand, so during the run it is looked into once per tick of the coarse clock (a few
// milliseconds at most): input, the stop keys included, still feels immediate. The table shows
// the hand just finished here too, at most once a display frame (1/60 s).
void TForm1::ProcessMessages()
{
    if (!table_.fastRun()) {
        QCoreApplication::processEvents();
        return;
    }
    const std::int64_t now = coarseNanoseconds();
    if (now == lastPump_)
        return;
    lastPump_ = now;
    constexpr std::int64_t FrameNanoseconds = 1'000'000'000 / 60;
    if (now - lastPaint_ >= FrameNanoseconds) {
        // Only the controls that changed ask to be painted, and the events below paint them:
        // painting the whole window each frame would cost a good part of the run.
        table_.flush();
        lastPaint_ = now;
    }
    QCoreApplication::processEvents();
}

void TForm1::BeginFastRun()
{
    table_.beginFastRun();
}

void TForm1::EndFastRun()
{
    table_.endFastRun();
    showTableAndPaint();
}
