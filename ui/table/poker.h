// The main window: the table with its pay table, message line, cards, lights, hold buttons,
// displays and menu. It is the game's display (display.h).
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include "display.h"
#include "game.h"
#include "held_input.h"
#include "picture.h"
#include "sound.h"
#include "table_model.h"
#include "windows.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
struct Resource;
class TImage;
class TPanel;
class TStringGrid;

// The table: pay table, message line, cards with lights and hold buttons, displays, menu.
class TForm1 : public QMainWindow, public GameDisplay {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // Menu.
    QMenu *N1, *Setup1, *Info1;
    QAction *Play1, *Simulate1, *Statistics1, *Exit1;
    QAction *YellowLights1, *BestPlayOn1, *SoundOn1, *Trainer1, *About1;

    // Controls, named as on the table's design; positions 1..5 are left to right.
    TPanel *Panel1;
    TStringGrid *StringGrid1;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit5;
    TPanel *Panel13, *Panel15, *Panel14, *Panel16, *Panel17;       // top lights
    TPanel *Panel2, *Panel3, *Panel4, *Panel5, *Panel6;            // card frames
    TPanel *Panel8, *Panel9, *Panel10, *Panel11, *Panel12;         // bottom lights
    TImage *Image1, *Image2, *Image3, *Image4, *Image5;            // cards
    TImage *Image6, *Image7, *Image8, *Image9, *Image10;           // HOLD overlays
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;  // hold buttons
    QPushButton *Button6, *Button7, *Button8;                      // Draw, Bet 1, Hint

    TSound Sound;

    // Event handlers.
    void FormCreate();
    void Button1Click() { ToggleHold(1); }
    void Button2Click() { ToggleHold(2); }
    void Button3Click() { ToggleHold(3); }
    void Button4Click() { ToggleHold(4); }
    void Button5Click() { ToggleHold(5); }
    void Image1Click() { ToggleHold(1); }
    void Image2Click() { ToggleHold(2); }
    void Image3Click() { ToggleHold(3); }
    void Image4Click() { ToggleHold(4); }
    void Image5Click() { ToggleHold(5); }
    void Image6Click() { ToggleHold(1); }
    void Image7Click() { ToggleHold(2); }
    void Image8Click() { ToggleHold(3); }
    void Image9Click() { ToggleHold(4); }
    void Image10Click() { ToggleHold(5); }
    void FormActivate();
    bool FormKeyPress(QChar key);  // true when the key map took the character
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void StringGrid1DrawCell(QPainter &canvas, int column, int row, const QRect &rect);
    void SoundOn1Click();
    void Play1Click();
    void Simulate1Click();
    void Statistics1Click();
    void Trainer1Click();
    void About1Click();
    [[noreturn]] void Exit1Click();
    void ShowHint();
    void enableTable(bool enabled);  // enables or disables the table, keeping its focused control

    // GameDisplay.
    void SetMessageLine(std::string_view text) override;
    void ResetTopLights() override;
    void SetTopLights(const CardMask &mask) override;
    void ResetBottomLights() override;
    void SetBottomLights(const CardMask &mask) override;
    void ShowCardFace(int position, CardCode code) override;
    void ClearCardFaces() override;
    std::string_view HoldCaption(int position) const override;
    void SetHoldCaption(int position, std::string_view text) override;
    bool HoldOverlayVisible(int position) const override;
    void SetHoldOverlayVisible(int position, bool visible) override;
    void ShowCreditsAndBet() override;
    void SetReturnDisplay(std::string_view text) override;
    void SetPayTableCell(int column, int row, std::string_view text) override;
    void RepaintMainWindow() override;
    std::string Caption() const override;
    void SetCaption(std::string_view text) override;
    void SetDrawCaption(std::string_view text) override;
    void SetMainWindowEnabled(bool enabled) override;
    void ShowMainWindow() override;
    void PlayCardSound() override;
    void PlayWinSound() override;
    bool SoundMenuChecked() const override;
    void OpenNewGameWindow() override;
    int SimulationBetIndex() const override;
    std::unique_ptr<Picture> LoadPicture(std::string_view name) override;
    void SetHoldImage(const Picture &picture) override;
    void Pause(int milliseconds) override;
    void ProcessMessages() override;
    bool StopKeyDown() const override;
    bool MainWindowClosed() const override { return closed_; }
    void BeginFastRun() override;
    void EndFastRun() override;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenu();
    void createControls();
    void nameControls();
    void setFocusOrder();
    TPanel *panel(QWidget *parent, QRect geometry, QColor colour);
    QLineEdit *edit(QRect geometry, const QFont &font, bool readOnly);
    QPushButton *button(QRect geometry, const QString &caption, const QFont &font, QColor textColour);
    QAction *menuItem(QMenu *menu, const QString &caption, const QKeySequence &shortcut = {});
    QAction *checkItem(QMenu *menu, const QString &caption);
    void trackStopKeys(QEvent *event);
    void releaseHeldInput();
    void showTableAndPaint();

    TableModel table_;

    TPanel *topLights_[5];
    TPanel *bottomLights_[5];
    TPanel *frames_[5];
    TImage *cards_[5];
    TImage *overlays_[5];
    QPushButton *holdButtons_[5];

    QHash<const Resource *, QtPicture> pictureCache_;
    std::int64_t lastPaint_ = 0;  // coarse clock at the last paint and the last event pump
    std::int64_t lastPump_ = 0;
    QPointer<QWidget> focusBeforeDisabled_;
    bool shiftDown_ = false;
    bool escapeDown_ = false;
    bool closed_ = false;             // the player has closed the table: the program is ending
    bool pausing_ = false;            // inside Pause
    HeldInput heldInput_;             // the player's input during a pause, handed on after it
    bool activationWaiting_ = false;  // FormActivate put off until the pause is over
};
