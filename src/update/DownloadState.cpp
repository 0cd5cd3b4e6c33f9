// The one download state of the program.
#include "DownloadState.h"

DownloadState& Downloads()
{
    static DownloadState state;
    return state;
}

void ResetDownloadState()
{
    Downloads() = DownloadState();
}
