// The one set of main-window hooks.
#include "mainwindow/Hooks.h"

MainWindowHooks &MainHooks()
{
    static MainWindowHooks hooks;
    return hooks;
}
