// Rebuilding a shown portfolio sheet after the portfolio changed.
#include "stocks/PortfolioSheets.h"

void RefreshPortfolioSheets() {}
