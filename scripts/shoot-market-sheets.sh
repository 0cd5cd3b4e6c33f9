#!/bin/sh
# Pictures of every market sheet as a user opens it: our fixture pages go into a program
# folder's cache, the real main window is started under Xvfb, each node of the table below
# is clicked with the mouse and the window is saved as the node's picture, into shots/market
# (or the folder given). Look at each: readable, aligned, nothing cut off. With
# BRIX_SHOT_DESIGN=1 in the environment the window keeps its design size.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/default}
. "$here/scripts/lib/test-program.sh"
need_test_program "$build/tests/shots/brix_shots"
. "$here/scripts/lib/install.sh"
need_packages xvfb xauth
out=${1:-$here/shots/market}
fixtures=$here/tests/fixtures/market
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out" "$tmp/cache"

# Cache pages, by the names the update tasks store them under.
cp "$fixtures/UpDown.html" "$tmp/cache/UpDown.Sh"
cp "$fixtures/25_surp.html" "$tmp/cache/25_surp.Sh"
cp "$fixtures/mwwinners.html" "$tmp/cache/mwwinners.Sh"
cp "$fixtures/mwlosers.html" "$tmp/cache/mwlosers.Sh"
for list in PG_Q PL_Q VG_Q VL_Q 52-WPH_Q 52-WPL_Q MAS_Q LMM_Q PG_N PL_N VG_N VL_N 52-WPH_N 52-WPL_N MAS_N LMM_N \
            PG_A PL_A VG_A VL_A 52-WPH_A 52-WPL_A MAS_A LMM_A; do
    cp "$fixtures/brMAS_Q.html" "$tmp/cache/Br$list.Sh"
done
cp "$fixtures/OptSum.html" "$tmp/cache/OptSum.Sh"
for key in F_Conv F_Growth F_Equity F_Yield F_Inter F_Precious F_Smith F_AIM F_Benham F_Dean F_Franklin F_Fidelity \
           F_Merrill F_Janus F_Putnam F_Scudder F_Stagecoach F_Strong F_T F_Twentieth F_Vanguard; do
    cp "$fixtures/F_Growth.html" "$tmp/cache/$key.Sh"
done
cp "$fixtures/F_LMM.html" "$tmp/cache/F_LMM.Sh"
for cal in Today Week Next Rec Tech; do
    cp "$fixtures/FMS_$cal.html" "$tmp/cache/FMS_$cal.Sh"
done
for page in IPO_Prc IPO_G3 IPO_L3 IPO_Reg IPO_wp IPO_lts IPO_News; do
    cp "$fixtures/$page.html" "$tmp/cache/$page.sh"
done
cp "$fixtures/US.html" "$tmp/cache/US.Sh"   # parsed into US.dat before the clicks
cp "$fixtures/Market.html" "$tmp/cache/Market.Sh"

# Node key and picture.
cat > "$tmp/nodes.txt" <<'NODES'
All current_prices.png
sup surprises.png
win winners.png
los losers.png
up upgrades.png
down downgrades.png
ci coverage.png
pg movers_pg_q.png
pl movers_pl_q.png
vg movers_vg_q.png
vl movers_vl_q.png
52h movers_52h_q.png
52l movers_52l_q.png
mas movers_mas_q.png
pg_N movers_pg_n.png
pl_N movers_pl_n.png
vg_N movers_vg_n.png
vl_N movers_vl_n.png
52h_N movers_52h_n.png
52l_N movers_52l_n.png
mas_N movers_mas_n.png
pg_A movers_pg_a.png
pl_A movers_pl_a.png
vg_A movers_vg_a.png
vl_A movers_vl_a.png
52h_A movers_52h_a.png
52l_A movers_52l_a.png
mas_A movers_mas_a.png
lmm movers_lmm_q.png
lmm_N movers_lmm_n.png
lmm_A movers_lmm_a.png
OptSum_D optsum_leaders.png
OptSum_G optsum_gainers.png
OptSum_L optsum_losers.png
F_Conv fund_conv.png
F_Growth fund_growth.png
F_Equity fund_equity.png
F_Yield fund_yield.png
F_LMM fund_lmm.png
F_Inter fund_inter.png
F_Precious fund_precious.png
F_Smith fund_smith.png
F_AIM fund_aim.png
F_Benham fund_benham.png
F_Dean fund_dean.png
F_Franklin fund_franklin.png
F_Fidelity fund_fidelity.png
F_Merrill fund_merrill.png
F_Janus fund_janus.png
F_Putnam fund_putnam.png
F_Scudder fund_scudder.png
F_Stagecoach fund_stagecoach.png
F_Strong fund_strong.png
F_T fund_t.png
F_Twentieth fund_twentieth.png
F_Vanguard fund_vanguard.png
SP_T splits_today.png
SP_W splits_week.png
SP_N splits_next.png
SP_R splits_recent.png
SP_C splits_tech.png
ipo_last ipo_events.png
ipo_news ipo_news.png
ipo_price ipo_pricings.png
ipo_gain ipo_gainers.png
ipo_Loss ipo_losers.png
ipo_reg ipo_registrations.png
ipo_with ipo_withdrawals.png
US us_market.png
US_DJ us_dow.png
US_NY us_nyse.png
US_NQ us_nasdaq.png
US_SP us_sp.png
US_OTHER us_other.png
US_TS us_treasury.png
US_COMM us_commodities.png
W_Market world.png
mkt_A world_americas.png
mkt_AP world_asia.png
mkt_E world_europe.png
mkt_ME world_africa.png
NODES

BRIX_SHOT_DIR="$out" BRIX_SHOT_NODES="$tmp/nodes.txt" BRIX_SHOT_CACHE="$tmp/cache" BRIX_SITES=127.0.0.1:9 \
    BRIX_TTS_ENGINE=none
export BRIX_SHOT_DIR BRIX_SHOT_NODES BRIX_SHOT_CACHE BRIX_SITES BRIX_TTS_ENGINE
. "$here/scripts/lib/x-session.sh"
x_session 300 1280x900x24 "$build/tests/shots/brix_shots" --gtest_filter='MarketShots.*'
echo "saved to $out"
