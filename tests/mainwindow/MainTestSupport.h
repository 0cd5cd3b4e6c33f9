// Shared fixture of the main-window tests: a fresh program folder and settings file,
// empty tables, cleared hooks, and helpers to fill the current set.
#pragma once

#include "mainwindow/Hooks.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class frmMain;
class Node;
class TreeView;

class MainTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts stocks into rows 0.. of Stocks ("SYM" or "SYM:recommendation") and sets StockCount.
    static void FillSet(const QStringList &symbols);
    QString HomeFile(const QString &relative) const;
    void WriteHome(const QString &relative, const QByteArray &bytes) const;
    void SetSetting(const QString &name, const QString &value) const;
    // Shows the main window and waits until it is the active window.
    static frmMain *OpenMain();
    // Closes every other visible top-level window, then deletes the main window.
    static void CloseMainAndOthers();

    QTemporaryDir m_home;
    QStringList m_calls; // hooks record their names here
};

// The main window wired as the program wires it, its windows' quit kept from ending the
// test run and the quit question off, as a daily user's settings have it; at the end every
// window closed, the settings window unloaded and the sites' override dropped.
class WiredMainTest : public MainTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// The first node captioned `caption` (a stock's own node, by its symbol), or null.
Node *NodeNamed(TreeView *tree, const QString &caption);
// The node captioned `caption` whose parent is captioned `parent` (a stock's entry), or null.
Node *ChildOf(TreeView *tree, const QString &parent, const QString &caption);
// A left click on the node's row, scrolled into view first, as the user clicks it.
void ClickNode(TreeView *tree, Node *node);

// The first shown top-level window of class W (the Relax window, a dialog), or null.
template <class W>
W *ShownWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<W *>(top); w && w->isVisible())
            return w;
    return nullptr;
}
