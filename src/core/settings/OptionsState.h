// The live values of the settings window: the 88 update-task boxes, the voice and
// every other choice, loaded from the stored settings on first use and kept until
// the window's OK or Cancel unloads them. The update run, the speech player and the
// adviser read and set them here without any window being created.
#pragma once

#include "core/settings/UpdateBoxTable.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <array>

class OptionsState : public QObject
{
    Q_OBJECT
public:
    static OptionsState& Instance();

    bool Loaded() const { return m_loaded; }
    // Runs the load sequence when not loaded: reads the stored values, stores the
    // defaults of missing ones, re-applies the skin, the update interval and the voice.
    void EnsureLoaded();
    // Forgets everything; the next read loads from the stored values again.
    void Unload();

    // ---- The update-task boxes (0 clear, 1 ticked) ----
    int Box(int index);
    // Sets a box without storing it; the next OK stores it.
    void SetBox(int index, int value);
    // Sum of all boxes is not 0; otherwise ticks box 0, says so and gives false.
    [[nodiscard]] bool CheckSelection();
    void ApplySelectButton(int button);
    // Flips the shared toggle and sets the column's ten boxes to it.
    void ToggleExchange(int column);

    // ---- The voice list's selected index ----
    int VoiceIndex();
    // The list's selection action: "VoiceMode" is stored, then the speech control takes the voice.
    void SelectVoice(int index);

    // ---- Choices stored at once ----
    // Each is stored before the program acts on it. A choice the settings file refuses is
    // not taken: the values stay, Changed puts them back in the window, and the box says so.
    void SetPrompt(int value);
    void SetShutDown(int value);
    void SelectSkin(int index);
    void SelectInterval(int index);

    // ---- Choices stored by OK (valid after EnsureLoaded) ----
    QString SplashDelay;
    QString SaverDelay;
    int Fractions = 0;
    int Volume = 0;
    QString NewsServer;
    QString EmailServer;
    QString EmailAddress;
    int CurrentPage = 0;

    // Each of these loads the values first when they are not loaded.
    int Prompt();
    int ShutDown();
    int SkinIndex();       // -1: no entry selected
    int IntervalIndex();   // -1: no entry selected
    int ExchangeToggle();

    // OK's writes, in their order. A value the settings file refuses is logged and not
    // kept, the writes go on, and one box names every option that kept its earlier value:
    // the result is still true, as OK then closes the window as usual. False only when a
    // run-time error stopped the writes part way (OK then unloads the window at once).
    bool StoreAll();

signals:
    void BoxChanged(int index);
    void Changed();

private:
    OptionsState() = default;
    void RunLoadSequence();
    // Stores a choice: checked and said when the user made it, plainly during the load.
    bool Keep(const QString& name, const QString& text, const QString& shown);
    struct OkValue;
    QList<OkValue> OkValues() const;

    bool m_loaded = false;
    bool m_loading = false;
    std::array<int, OptionsBoxCount> m_boxes{};
    int m_prompt = 0;
    int m_shutDown = 0;
    int m_skin = -1;
    int m_interval = -1;
    int m_voice = -1;
    int m_exchangeToggle = 0;
    QHash<QString, QString> m_asLoaded;   // OK's values as the load found them
};
