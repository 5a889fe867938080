#include "app/MainKonv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <algorithm>
#include <exception>
#include <vector>

#include "app/MainKonvTexts.h"
#include "app/RadioGroup.h"
#include "app/ScreenText.h"
#include "convert/Agendas.h"
#include "convert/Job.h"
#include "platform/Exception.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Ui.h"
#include "support/FileNames.h"
#include "support/Text.h"

namespace {

// The design's client area: 350 x 387 outside with the classic 4-pixel frame and
// 19-pixel caption.
constexpr int ClientWidth = 342;
constexpr int ClientHeight = 360;
constexpr int DesignLeft = 200;
constexpr int DesignTop = 113;
constexpr int LblDataRight = 328;
constexpr int LblDataTop = 62;
constexpr int LblDataHeight = 13;
constexpr int LblDataEmptyWidth = 3;
constexpr int LblDataGap = 8;  // between Label1 and the longest folder shown

// "MS Sans Serif" 8 pt where it exists; elsewhere the system's sans at 8 pt, since
// Qt's usual 9 pt clips the captions laid out for the design font. The usual
// sans faces run wider than the design font, so the stand-in is semi-condensed.
QFont DesignFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    if (QFontInfo(font).family() != font.family()) {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPointSize(8);
        font.setStretch(QFont::SemiCondensed);
    }
    return font;
}

QFont Bold(QFont font, int pointSize = 0) {
    font.setBold(true);
    if (pointSize > 0) font.setPointSize(pointSize);
    return font;
}

QCheckBox* TickedBox(const char* text, QWidget* parent, int left, int top, int width, int height) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    // A stand-in font may need a few pixels more than the design font did; the
    // box grows to the right rather than clip its caption.
    box->setGeometry(left, top, std::max(width, box->sizeHint().width()), height);
    box->setChecked(true);
    return box;
}

} // namespace

TMainKonvDlg::TMainKonvDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MainKonvDlg"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(maintexts::Caption));
    setFont(DesignFont());
    CreateControls();
    SetTabOrder();
    ConnectHandlers();
    resize(ClientWidth, ClientHeight);
    move(DesignLeft, DesignTop);
    Guarded([this] { FormCreate(this); });
}

void TMainKonvDlg::CreateControls() {
    using namespace maintexts;
    const QFont font = this->font();

    Label2 = new QLabel(QString::fromUtf8(maintexts::Label2), this);
    Label2->setGeometry(10, 7, 322, 50);
    Label2->setFont(Bold(font));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label1 = new QLabel(QString::fromUtf8(maintexts::Label1), this);
    Label1->setGeometry(12, 61, std::max(74, Label1->sizeHint().width()), 13);

    lblData = new QLabel(this);
    lblData->setTextFormat(Qt::PlainText);
    lblData->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette maroon = lblData->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lblData->setPalette(maroon);
    lblData->setGeometry(LblDataRight - LblDataEmptyWidth, LblDataTop, LblDataEmptyWidth, LblDataHeight);

    rgAkce = new RadioGroup(QString::fromUtf8(maintexts::rgAkce),
                            {QString::fromUtf8(rgAkceOverwrite), QString::fromUtf8(rgAkceAppend)}, 2, this);
    rgAkce->setObjectName(QStringLiteral("rgAkce"));
    rgAkce->setGeometry(11, 207, 318, 44);

    BtnAkce = new QPushButton(QString::fromUtf8(maintexts::BtnAkce), this);
    BtnAkce->setGeometry(170, 318, 75, 25);
    BtnAkce->setFont(Bold(font));
    BtnAkce->setDefault(true);

    StatePnl = new QLabel(QStringLiteral(" "), this);
    StatePnl->setGeometry(10, 286, 319, 21);
    StatePnl->setTextFormat(Qt::PlainText);
    StatePnl->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatePnl->setAlignment(Qt::AlignCenter);
    StatePnl->setFont(Bold(font, 10));
    QPalette black = StatePnl->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    StatePnl->setPalette(black);
    StatePnl->setFocusPolicy(Qt::NoFocus);

    StateProgress = new QProgressBar(StatePnl);
    StateProgress->setGeometry(2, StatePnl->height() - 5, StatePnl->width() - 4, 3);
    StateProgress->setTextVisible(false);
    StateProgress->setVisible(false);

    btnCancel = new QPushButton(QString::fromUtf8(maintexts::btnCancel), this);
    btnCancel->setGeometry(254, 318, 75, 25);

    GroupBox1 = new QGroupBox(QString::fromUtf8(maintexts::GroupBox1), this);
    GroupBox1->setGeometry(11, 102, 318, 97);
    adrChB = TickedBox(maintexts::adrChB, GroupBox1, 11, 20, 89, 17);
    usrchb = TickedBox(maintexts::usrchb, GroupBox1, 239, 20, 68, 17);
    uhrChb = TickedBox(maintexts::uhrChb, GroupBox1, 115, 20, 94, 17);
    HdrChb = TickedBox(maintexts::HdrChb, GroupBox1, 12, 39, 66, 23);
    HstchB = TickedBox(maintexts::HstchB, GroupBox1, 12, 66, 69, 17);
    hdrArcChb = TickedBox(maintexts::hdrArcChb, GroupBox1, 116, 44, 93, 15);
    HstArcCHB = TickedBox(maintexts::HstArcCHB, GroupBox1, 116, 66, 93, 17);

    chbJustData = TickedBox(maintexts::chbJustData, this, 11, 262, 264, 17);

    edData = new QComboBox(this);
    edData->setEditable(false);
    edData->setGeometry(11, 76, 318, 21);

    edZpUhr = new QComboBox(this);
    edZpUhr->setEditable(false);
    edZpUhr->setGeometry(12, 319, 93, 21);
    for (const std::string& item : convert::DefaultPayMethods()) edZpUhr->addItem(ScreenText(item));
    edZpUhr->setToolTip(QString::fromUtf8(edZpUhrHint));
    edZpUhr->setFocusPolicy(Qt::NoFocus);
    edZpUhr->setVisible(false);

    // Object names as the design names them, for tools that find controls by name.
    const std::vector<std::pair<QObject*, const char*>> named{
        {Label2, "Label2"},       {Label1, "Label1"},       {lblData, "lblData"},     {BtnAkce, "BtnAkce"},
        {StatePnl, "StatePnl"},   {btnCancel, "btnCancel"}, {GroupBox1, "GroupBox1"}, {adrChB, "adrChB"},
        {usrchb, "usrchb"},       {uhrChb, "uhrChb"},       {HdrChb, "HdrChb"},       {HstchB, "HstchB"},
        {hdrArcChb, "hdrArcChb"}, {HstArcCHB, "HstArcCHB"}, {chbJustData, "chbJustData"},
        {edData, "edData"},       {edZpUhr, "edZpUhr"},     {StateProgress, "StateProgress"}};
    for (const auto& [object, name] : named) object->setObjectName(QString::fromLatin1(name));
}

void TMainKonvDlg::SetTabOrder() {
    const std::vector<QWidget*> order{rgAkce->Button(0), rgAkce->Button(1), BtnAkce, btnCancel, adrChB, usrchb,
                                      uhrChb, HdrChb, HstchB, hdrArcChb, HstArcCHB, chbJustData, edData};
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TMainKonvDlg::ConnectHandlers() {
    connect(BtnAkce, &QPushButton::clicked, this, [this] { PressBtnAkce(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Guarded([this] { btnCancelClick(btnCancel); }); });
    connect(edData, &QComboBox::activated, this, [this] { Guarded([this] { edDataChange(edData); }); });
    lblData->installEventFilter(this);
}

template <typename Handler>
void TMainKonvDlg::Guarded(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        platform::Ui().errorBox(error.what());
    } catch (...) {
        platform::Ui().errorBox(maintexts::CoreTexts().unknownError);
    }
}

void TMainKonvDlg::PressBtnAkce() {
    // The run's waits process input: a press that arrives during a run is dropped.
    if (running_) return;
    {
        QScopedValueRollback<bool> underWay(running_, true);
        stopAsked_ = false;
        EnableOptions(false);
        Guarded([this] { BtnAkceClick(BtnAkce); });
        EnableOptions(true);
        StateProgress->setVisible(false);
    }
}

void TMainKonvDlg::EnableOptions(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{GroupBox1, rgAkce, chbJustData, edData, BtnAkce, lblData})
        control->setEnabled(enabled);
}

void TMainKonvDlg::reject() {
    if (running_) {
        // Asked once; the run stops between two records and puts its table back.
        if (!stopAsked_ && platform::Ui().confirm(maintexts::CoreTexts().stopQuestion)) stopAsked_ = true;
        return;
    }
    QDialog::reject();
}

void TMainKonvDlg::keyPressEvent(QKeyEvent* event) {
    // Esc presses the cancel button, as the design's cancel button takes it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMainKonvDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring from the task bar is not a new show.
    if (!event->spontaneous()) Guarded([this] { FormShow(this); });
}

bool TMainKonvDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblData && event->type() == QEvent::MouseButtonDblClick && !running_) {
        Guarded([this] { lblDataDblClick(lblData); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- handlers

void TMainKonvDlg::FormCreate(QObject* /*Sender*/) {
    AppDir = support::AddBackslash(support::FileFolder(platform::ProgramFilePath()));
    TargetDir = AppDir + "DATA\\";
    TemplateDir = AppDir + "DEFAULT\\";
    SetlblDataText(TargetDir);
}

void TMainKonvDlg::FormShow(QObject* /*Sender*/) {
    const std::string listPath = convert::AgendaListPath(AppDir);
    if (!platform::FileExists(listPath)) return;
    edData->clear();
    std::vector<std::string> lines;
    if (!platform::ReadTextLines(listPath, lines))
        throw platform::FileError(maintexts::CoreTexts().cannotReadFile + listPath);
    for (const std::string& line : lines) {
        // A TAB has no width in a list item; a few blanks keep the items apart.
        QString shown = ScreenText(line);
        shown.replace(QLatin1Char('\t'), QStringLiteral("    "));
        edData->addItem(shown, QByteArray::fromStdString(line));
    }
    edData->setCurrentIndex(-1);
}

void TMainKonvDlg::edDataChange(QObject* /*Sender*/) {
    const int chosen = edData->currentIndex();
    const std::string line = chosen < 0 ? std::string() : edData->itemData(chosen).toByteArray().toStdString();
    if (const auto folder = convert::AgendaFolder(AppDir, line)) TargetDir = *folder;
    SetlblDataText(TargetDir);
}

void TMainKonvDlg::lblDataDblClick(QObject* /*Sender*/) {
    const auto& texts = maintexts::CoreTexts();
    std::string value = lblDataText();
    if (platform::Ui().inputQuery(texts.inputTitle, texts.inputPrompt, value))
        SetlblDataText(support::AddBackslash(value));
}

void TMainKonvDlg::btnCancelClick(QObject* /*Sender*/) { close(); }

// --- what the converters read

std::string TMainKonvDlg::lblDataText() const { return lblDataFolder_; }

void TMainKonvDlg::SetlblDataText(const std::string& folder) {
    lblDataFolder_ = folder;
    // A long folder is shortened in the middle rather than run over Label1; the
    // tooltip has it whole.
    const QString whole = ScreenText(folder);
    const int widest = LblDataRight - (Label1->geometry().right() + 1 + LblDataGap);
    lblData->setText(lblData->fontMetrics().elidedText(whole, Qt::ElideMiddle, widest));
    lblData->setToolTip(whole + QLatin1Char('\n') + QString::fromUtf8(maintexts::lblDataHint));
    // Sized to its text and anchored at its right edge, so it grows to the left.
    const int width = folder.empty() ? LblDataEmptyWidth : std::min(widest, lblData->sizeHint().width());
    lblData->setGeometry(LblDataRight - width, LblDataTop, width, LblDataHeight);
}

int TMainKonvDlg::rgAkceItemIndex() const { return rgAkce->ItemIndex(); }

int TMainKonvDlg::edZpUhrCount() const { return edZpUhr->count(); }

std::string TMainKonvDlg::edZpUhrItem(int index) const {
    return index >= 0 && index < edZpUhr->count() ? CoreText(edZpUhr->itemText(index)) : std::string();
}
