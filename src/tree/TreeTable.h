// The navigation tree's node tables: the fixed nodes in add order and the nodes of
// one stock's branch. Keys, captions and images are read back by the click dispatch.
#pragma once

#include <span>

struct FixedTreeNode
{
    const char* Key;
    const char* Caption;   // "All" gets the set's name appended at build time
    int Image;
    const char* Parent;    // nullptr for a root
};

// A node of a stock's branch: its key and its parent's key are a prefix followed by
// the stock's row number; the prefix "ID" names the stock node itself.
struct BranchTreeNode
{
    const char* Prefix;
    const char* Caption;
    int Image;
    const char* ParentPrefix;
};

// Image numbers the tree and its dispatch test for.
constexpr int StockNodeImage = 1;
constexpr int OpenStockNodeImage = 2;
constexpr int StocksRootImage = 14;
constexpr int PortfolioNodeImage = 22;

constexpr const char* StocksRootKey = "All";
constexpr const char* PortfolioDetailKey = "PortDetail";
constexpr const char* StockKeyPrefix = "ID";
constexpr const char* PortfolioKeyPrefix = "TID";

// Captions of the two news nodes named after web services by their domains.
constexpr const char* QuoteServiceCaption = "QuoteServe.com";
constexpr const char* FinanceServiceCaption = "FinPlanner.com";

// The 133 fixed nodes in the order they are added; the portfolio symbol nodes are
// added right after "PortDetail".
std::span<const FixedTreeNode> FixedTreeNodes();
// The 77 nodes below one stock node, in add order.
std::span<const BranchTreeNode> StockBranchNodes();
