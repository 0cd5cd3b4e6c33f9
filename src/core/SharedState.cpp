// Storage of the shared state variables.
#include "core/SharedState.h"

// Definitions of the variables declared extern in SharedState.h. Each initial value here is the
// same value that ResetSharedState restores.
int CurrentSet = 0;
QString CurrentSymbol;
QString CurrentView;
qint16 ZoomMode = 0;
FlexGrid *TargetGrid = nullptr;
bool OldStyleBackground = false;
qint16 UpdateInterval = 0;
Variant FractionsFlag;
Variant VolumeFlag;
Variant GridSortOrder;
QString SkinPicture;

QString TradeMode;
QString TradeSymbol;
double TradeBuyPrice = 0;
qint16 TradeBuyId = 0;
qint16 TradeShares = 0;
qint16 TradeEditIndex = 0;

// Sets every variable defined above back to its initial value, with the Variants back to Empty. A
// new variable needs a line both here and among the definitions.
void ResetSharedState()
{
    CurrentSet = 0;
    CurrentSymbol.clear();
    CurrentView.clear();
    ZoomMode = 0;
    TargetGrid = nullptr;
    OldStyleBackground = false;
    UpdateInterval = 0;
    FractionsFlag = Variant();
    VolumeFlag = Variant();
    GridSortOrder = Variant();
    SkinPicture.clear();
    TradeMode.clear();
    TradeSymbol.clear();
    TradeBuyPrice = 0;
    TradeBuyId = 0;
    TradeShares = 0;
    TradeEditIndex = 0;
}
