// The tree's tool tip: the current stock's profile passage, kept until the stock or its
// profile file changes, and cut to a readable length.
#pragma once

#include <QString>

#include <functional>

// Longest tool tip shown, in characters (an ellipsis marks a cut).
constexpr int ProfileTipLimit = 600;

// The tool tip for CurrentSymbol; reads the profile page only when the symbol or the
// page's size or time has changed since the last call.
QString TreeProfileTip();
// Where the passage comes from (the profile sheet's tip extractor by default).
void SetProfileTipSource(std::function<QString()> source);
// Forgets the kept tip (tests, after a rebuild of the cache).
void ForgetProfileTip();
