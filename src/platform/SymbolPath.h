// The one checked way from a stock symbol to a file path: symbols of 1 to 12 characters
// from ASCII letters, digits and ".^=-", at least one of them a letter or digit; anything
// else gets no path.
#pragma once

#include <QString>
#include <optional>

bool IsSafeSymbol(const QString &symbol);

// folder + "/" + symbol + suffix, when the symbol is safe and the result names a file
// directly inside folder; std::nullopt otherwise (the caller treats the file as missing).
std::optional<QString> SymbolFilePath(const QString &folder, const QString &symbol,
                                      const QString &suffix);
