// The Relax window: a picture with a water-ripple animation, a frequency slider,
// Start/Stop and Exit.
#pragma once

#include "mainwindow/ClsManip.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QSlider;

class GRP : public QWidget
{
    Q_OBJECT
public:
    explicit GRP(QWidget *parent = nullptr);
    ~GRP() override;

    ClsManip *Manip() const { return m_manip.get(); }
    QPushButton *StartButton() const { return m_command1; }
    QPushButton *ExitButton() const { return m_cmdClose; }
    QSlider *Slider() const { return m_slider1; }
    float Frequency() const { return m_frequency; }

    void Command1_Click();
    void cmdClose_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<ClsManip> m_manip;
    QLabel *m_pictbox = nullptr;
    QSlider *m_slider1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_cmdClose = nullptr;
    float m_frequency = 0.1f;
    bool m_closing = false;
    bool m_inLoop = false;
};

// Shows the one Relax window (modeless), creating it on first use.
GRP *ShowRelaxWindow();
