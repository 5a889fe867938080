#pragma once
// The program's one window on Linux: the Qt view over the window's logic. It
// creates the controls, passes their events to its logic and shows what the logic
// says; what the window decides lives in MainKonvLogic.
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "app/MainKonvLogic.h"
#include "app/MainKonvView.h"
#include "app/StatusPanel.h"
#include "convert/Tables.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class RadioGroup;

class TMainKonvDlg : public QDialog, private MainKonvView {
    Q_OBJECT
public:
    explicit TMainKonvDlg(QWidget* parent = nullptr);
    ~TMainKonvDlg() override;

    // Controls, in their declaration order; the check boxes live in GroupBox1.
    QLabel* Label2;
    QLabel* Label1;
    QLabel* lblData;  // the source folder of the old files
    RadioGroup* rgAkce;
    QPushButton* BtnAkce;
    StatusPanel* StatePnl;
    QPushButton* btnCancel;
    QGroupBox* GroupBox1;
    QCheckBox* adrChB;
    QCheckBox* usrchb;
    QCheckBox* uhrChb;
    QCheckBox* HdrChb;
    QCheckBox* HstchB;
    QCheckBox* hdrArcChb;
    QCheckBox* HstArcCHB;
    QCheckBox* chbJustData;
    QComboBox* edData;
    QComboBox* edZpUhr;  // never shown: the list of payment-method names
    // Inside the foot of StatePnl: how far the current table is, during a run.
    QProgressBar* StateProgress;

    // What the window decides; it shows what it decides through this view.
    MainKonvLogic logic;

    // What the conversion reads of the window, in Windows-1250.
    int rgAkceItemIndex() const;
    int edZpUhrCount() const;
    std::string edZpUhrItem(int index) const;
    // The check box that ticks the table for a run.
    QCheckBox* TableBox(convert::TableId table) const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Esc, the title bar and btnCancelClick all end here; during a run they ask
    // whether to stop it, and the window stays open.
    void reject() override;

private:
    void CreateControls();
    void SetTabOrder();
    void ConnectHandlers();

    // MainKonvView
    void ShowSourceFolder(const std::string& folder, const std::string& tooltip) override;
    void ShowAgendas(const std::vector<std::string>& items) override;
    int ChosenAgenda() const override;
    bool TableTicked(convert::TableId table) const override;
    void SetTableTicked(convert::TableId table, bool ticked) override;
    int WayOfTransfer() const override;
    void SetWayOfTransfer(int item) override;
    bool LeaveOutDeleted() const override;
    void SetLeaveOutDeleted(bool ticked) override;
    std::vector<std::string> PayMethodItems() const override;
    void ShowStatusLine(const std::string& line) override;
    void SetStatusLook(StatusLook look) override;
    void ShowProgressBar(std::int32_t done, std::int32_t total) override;
    void HideProgressBar() override;
    void EnableOptions(bool enabled) override;
    void CloseWindow() override;
    void RunOnWindowThread(std::function<void()> call) override;
};
