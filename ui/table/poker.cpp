// Building the table: its menu and controls, named as on its design.
#include "poker.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

#include "controls.h"
#include "fonts.h"

namespace {

const QColor Green(0, 128, 0);
const QColor Silver(192, 192, 192);
const QColor Red(255, 0, 0);

// Left edges of positions 1..5 on the background panel.
constexpr int Column[5] = {24, 128, 232, 336, 440};

// A disabled window keeps its look; only its input is blocked.
void keepLookWhenDisabled(QPalette &palette)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Active, r));
    }
}

}  // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8(MainWindowCaption));
    setFont(designFont("MS Sans Serif", 11));
    QPalette palette = this->palette();
    keepLookWhenDisabled(palette);
    setPalette(palette);

    createMenu();
    createControls();
    setFocusOrder();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(256, 171);

    qApp->installEventFilter(this);
    FormCreate();
}

void TForm1::createMenu()
{
    N1 = menuBar()->addMenu("File");
    N1->setObjectName("N1");
    Play1 = menuItem(N1, "New game", QKeySequence(Qt::CTRL | Qt::Key_N));
    Simulate1 = menuItem(N1, "Simulate", QKeySequence(Qt::CTRL | Qt::Key_S));
    Statistics1 = menuItem(N1, "Statistics", QKeySequence(Qt::CTRL | Qt::Key_T));
    Exit1 = menuItem(N1, "Exit");
    Setup1 = menuBar()->addMenu("Setup");
    Setup1->setObjectName("Setup1");
    YellowLights1 = checkItem(Setup1, "Hand indication on (Top lights)");
    BestPlayOn1 = checkItem(Setup1, "Hint mode on (Bottom lights)");
    SoundOn1 = checkItem(Setup1, "Sound on");
    Info1 = menuBar()->addMenu("Info");
    Info1->setObjectName("Info1");
    Trainer1 = menuItem(Info1, "Trainer", QKeySequence(Qt::CTRL | Qt::Key_R));
    About1 = menuItem(Info1, "About/Help", QKeySequence(Qt::Key_F1));

    Play1->setObjectName("Play1");
    Simulate1->setObjectName("Simulate1");
    Statistics1->setObjectName("Statistics1");
    Exit1->setObjectName("Exit1");
    YellowLights1->setObjectName("YellowLights1");
    BestPlayOn1->setObjectName("BestPlayOn1");
    SoundOn1->setObjectName("SoundOn1");
    Trainer1->setObjectName("Trainer1");
    About1->setObjectName("About1");

    connect(Play1, &QAction::triggered, this, &TForm1::Play1Click);
    connect(Simulate1, &QAction::triggered, this, &TForm1::Simulate1Click);
    connect(Statistics1, &QAction::triggered, this, &TForm1::Statistics1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(SoundOn1, &QAction::triggered, this, &TForm1::SoundOn1Click);
    connect(Trainer1, &QAction::triggered, this, &TForm1::Trainer1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
}

QAction *TForm1::menuItem(QMenu *menu, const QString &caption, const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setShortcut(shortcut);
    return action;
}

QAction *TForm1::checkItem(QMenu *menu, const QString &caption)
{
    QAction *action = menuItem(menu, caption);
    action->setCheckable(true);
    action->setChecked(true);
    return action;
}

TPanel *TForm1::panel(QWidget *parent, QRect geometry, QColor colour)
{
    auto *p = new TPanel(parent, colour);
    p->setGeometry(geometry);
    return p;
}

QLineEdit *TForm1::edit(QRect geometry, const QFont &font, bool readOnly)
{
    auto *e = new QLineEdit(Panel1);
    e->setGeometry(geometry);
    e->setFont(font);
    e->setReadOnly(readOnly);
    QPalette palette = e->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    keepLookWhenDisabled(palette);
    e->setPalette(palette);
    e->setTextMargins(0, 0, 0, 0);
    return e;
}

QPushButton *TForm1::button(QRect geometry, const QString &caption, const QFont &font, QColor textColour)
{
    auto *b = new TButton(caption, Panel1);
    b->setGeometry(geometry);
    b->setFont(font);
    QPalette palette = b->palette();
    palette.setColor(QPalette::ButtonText, textColour);
    keepLookWhenDisabled(palette);
    b->setPalette(palette);
    b->setAutoDefault(false);
    return b;
}

void TForm1::createControls()
{
    auto *client = new QWidget(this);
    client->setFixedSize(705, 466);
    setCentralWidget(client);
    Panel1 = panel(client, {-8, 0, 801, 548}, Green);

    StringGrid1 = new TStringGrid(Panel1, 110, 16);
    StringGrid1->setGeometry(24, 16, 673, 146);
    StringGrid1->setFont(designFont("System", 11, true));
    StringGrid1->setEnabled(false);
    StringGrid1->drawCell = [this](QPainter &canvas, int column, int row, const QRect &rect) {
        StringGrid1DrawCell(canvas, column, row, rect);
    };

    const QFont holdFont = designFont("Century Gothic", 16, true);
    const QColor windowText = palette().color(QPalette::WindowText);
    for (int k = 0; k < 5; ++k)
        holdButtons_[k] = button({Column[k], 352, 91, 73}, QString::fromUtf8(DiscardText), holdFont, Red);
    Edit1 = edit({24, 168, 673, 22}, designFont("Century Gothic", 13, true), true);
    Button6 = button({544, 352, 153, 73}, "Draw", holdFont, windowText);
    Button7 = button({624, 288, 73, 55}, "Bet 1", holdFont, windowText);
    Edit3 = edit({544, 288, 73, 55}, designFont("Century Gothic", 43, true), true);
    Edit2 = edit({544, 224, 153, 55}, designFont("Century Gothic", 43, true), true);
    Button8 = button({544, 432, 153, 17}, "Hint", designFont("Century Gothic", 15, true), Silver);
    Edit5 = edit({544, 200, 153, 17}, designFont("Arial Black", 8, true), false);

    for (int k = 0; k < 5; ++k) {
        topLights_[k] = panel(Panel1, {Column[k], 200, 89, 17}, TopLightOff);
        frames_[k] = panel(Panel1, {Column[k], 224, 91, 122}, Qt::black);
        cards_[k] = new TImage(frames_[k]);
        cards_[k]->setGeometry(1, 1, 89, 120);
        overlays_[k] = new TImage(frames_[k]);
        overlays_[k]->setGeometry(1, 1, 89, 120);
        overlays_[k]->hide();
        bottomLights_[k] = panel(Panel1, {Column[k], 432, 89, 17}, BottomLightOff);
    }
    nameControls();
    TableModel::Controls shown{Edit1, Edit2, Edit3, Edit5, Button6};
    for (int k = 0; k < 5; ++k) {
        shown.topLights[k] = topLights_[k];
        shown.bottomLights[k] = bottomLights_[k];
        shown.cards[k] = cards_[k];
        shown.overlays[k] = overlays_[k];
        shown.holdButtons[k] = holdButtons_[k];
    }
    table_.attach(shown);
    using Handler = void (TForm1::*)();
    const Handler buttonClicks[5] = {&TForm1::Button1Click, &TForm1::Button2Click, &TForm1::Button3Click,
        &TForm1::Button4Click, &TForm1::Button5Click};
    const Handler cardClicks[5] = {&TForm1::Image1Click, &TForm1::Image2Click, &TForm1::Image3Click,
        &TForm1::Image4Click, &TForm1::Image5Click};
    const Handler overlayClicks[5] = {&TForm1::Image6Click, &TForm1::Image7Click, &TForm1::Image8Click,
        &TForm1::Image9Click, &TForm1::Image10Click};
    for (int k = 0; k < 5; ++k) {
        connect(holdButtons_[k], &QPushButton::clicked, this, buttonClicks[k]);
        connect(cards_[k], &TImage::clicked, this, cardClicks[k]);
        connect(overlays_[k], &TImage::clicked, this, overlayClicks[k]);
    }
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
}

// The designer's names, as members and as object names.
void TForm1::nameControls()
{
    constexpr int TopLightNumber[5] = {13, 15, 14, 16, 17};
    QPushButton *TForm1::*const hold[5] = {
        &TForm1::Button1, &TForm1::Button2, &TForm1::Button3, &TForm1::Button4, &TForm1::Button5};
    TPanel *TForm1::*const top[5] = {
        &TForm1::Panel13, &TForm1::Panel15, &TForm1::Panel14, &TForm1::Panel16, &TForm1::Panel17};
    TPanel *TForm1::*const frame[5] = {
        &TForm1::Panel2, &TForm1::Panel3, &TForm1::Panel4, &TForm1::Panel5, &TForm1::Panel6};
    TPanel *TForm1::*const bottom[5] = {
        &TForm1::Panel8, &TForm1::Panel9, &TForm1::Panel10, &TForm1::Panel11, &TForm1::Panel12};
    TImage *TForm1::*const card[5] = {
        &TForm1::Image1, &TForm1::Image2, &TForm1::Image3, &TForm1::Image4, &TForm1::Image5};
    TImage *TForm1::*const overlay[5] = {
        &TForm1::Image6, &TForm1::Image7, &TForm1::Image8, &TForm1::Image9, &TForm1::Image10};
    for (int k = 0; k < 5; ++k) {
        (this->*hold[k] = holdButtons_[k])->setObjectName(QString("Button%1").arg(k + 1));
        (this->*top[k] = topLights_[k])->setObjectName(QString("Panel%1").arg(TopLightNumber[k]));
        (this->*frame[k] = frames_[k])->setObjectName(QString("Panel%1").arg(k + 2));
        (this->*bottom[k] = bottomLights_[k])->setObjectName(QString("Panel%1").arg(k + 8));
        (this->*card[k] = cards_[k])->setObjectName(QString("Image%1").arg(k + 1));
        (this->*overlay[k] = overlays_[k])->setObjectName(QString("Image%1").arg(k + 6));
    }
    const std::pair<QObject *, const char *> named[] = {
        {Panel1, "Panel1"},
        {StringGrid1, "StringGrid1"},
        {Edit1, "Edit1"},
        {Edit2, "Edit2"},
        {Edit3, "Edit3"},
        {Edit5, "Edit5"},
        {Button6, "Button6"},
        {Button7, "Button7"},
        {Button8, "Button8"},
    };
    for (const auto &[object, name] : named)
        object->setObjectName(name);
}

void TForm1::setFocusOrder()
{
    QWidget *const order[] = {
        Button1, Button2, Button3, Button4, Button5, Edit1, Button6, Button7, Edit3, Edit2, Button8, Edit5};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    Button1->setFocus();
}
