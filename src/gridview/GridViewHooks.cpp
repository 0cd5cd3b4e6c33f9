// The grid views' hooks, filled at start-up.
#include "gridview/GridViewHooks.h"

GridViewHooks& GridHooks()
{
    static GridViewHooks hooks;
    return hooks;
}
