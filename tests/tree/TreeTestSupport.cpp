// Test host, hook recorder, listing reader and table set-up of the tree tests.
#include "TreeTestSupport.h"

#include "core/SharedState.h"
#include "stocks/StockRecords.h"
#include "tree/TreeProfileTip.h"
#include "tree/TreeState.h"

#include <QFile>

// gtest prints recorded calls with this, for example: FG_OptSum 2, or SelectStock "EPS".
void PrintTo(const TreeCall& call, std::ostream* os)
{
    *os << call.Action.toStdString();
    if (call.Index != -1)
        *os << " " << call.Index;
    if (!call.Text.isEmpty())
        *os << " \"" << call.Text.toStdString() << "\"";
}

TreeTestHost::TreeTestHost()
{
    // Registers this host as the main host; the destructor clears it so that no later code reaches
    // a destroyed host.
    SetHost(this);
}

TreeTestHost::~TreeTestHost()
{
    SetHost(nullptr);
}

HookRecorder::HookRecorder()
{
    Install();
}

void HookRecorder::Install()
{
    // Every named hook is replaced by one that appends to calls; the lambdas capture this, and the
    // destructor resets the hooks before the recorder is gone.
    for (const QString& name : TreeHookNames())
        SetTreeHook(name, [this](const TreeCall& c) { calls.append(c); });
}

HookRecorder::~HookRecorder()
{
    ResetTreeHooks();
}

QList<ListedNode> ReadListing(const QString& fileName)
{
    QFile file(QStringLiteral(BRIX_FIXTURES "/tree/") + fileName);
    // A missing or unreadable listing gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<ListedNode> nodes;
    QStringList parents;   // key of the last node seen at each depth
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw);
        if (line.trimmed().isEmpty())
            continue;
        int indent = 0;
        while (indent < line.size() && line[indent] == QLatin1Char(' '))
            ++indent;
        // Two spaces per level; for example, a line indented by 4 spaces has depth 2, and its
        // parent is parents[1].
        const int depth = indent / 2;
        const QStringList parts = line.mid(indent).split(QLatin1Char('|'));
        ListedNode n{parts.value(0), parts.value(1), parts.value(2).toInt(),
                     depth > 0 ? parents.value(depth - 1) : QString()};
        // Trimming to the depth before appending keeps parents[d] as the last key seen at depth d
        // and drops keys from a deeper, earlier branch.
        parents = parents.mid(0, depth);
        parents.append(n.key);
        nodes.append(n);
    }
    return nodes;
}

void ResetTreeWorld()
{
    ResetStockTables();
    ResetSharedState();
    ResetTreeHooks();
    ForgetProfileTip();
    CurrentNodeIndex = 1;
}

void SetStocks(const QStringList& symbols)
{
    // Symbols beyond StockRows are dropped, and StockCount is capped the same way.
    for (int r = 0; r < symbols.size() && r < StockRows; ++r) {
        Stocks[r].Symbol = symbols[r];
        Stocks[r].Name = symbols[r] + QStringLiteral(" Inc");
    }
    StockCount = int(std::min<qsizetype>(symbols.size(), StockRows));
}
