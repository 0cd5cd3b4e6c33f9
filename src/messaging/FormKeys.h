// Lets a window see every key pressed in it before the focused control does (the key
// still reaches that control afterwards, unless the window is gone).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class FormKeys : public QObject
{
public:
    // handler(key, modifiers) runs for each key press inside form.
    FormKeys(QWidget* form, std::function<void(int key, Qt::KeyboardModifiers modifiers)> handler);
    ~FormKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_form;
    std::function<void(int, Qt::KeyboardModifiers)> m_handler;
};
