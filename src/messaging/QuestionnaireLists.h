// The fixed answers offered by the feedback questionnaire's lists.
#pragma once

#include <QStringList>

// 226 names in the order they are added; the box keeps them sorted itself.
const QStringList& CountryNames();
// Age groups and sources, shown in this order.
const QStringList& AgeGroups();
const QStringList& HeardSources();
