#include "stocks/PortfolioSheets.h"
void RefreshPortfolioSheets() {}
