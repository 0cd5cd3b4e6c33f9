// The program's wiring between subsystems, run once before the start-up.
#include "mainwindow/MainWiring.h"

#include "mainwindow/Hooks.h"

void WireMainWindow()
{
    MainWindowHooks &h = MainHooks();
    (void)h;
}
