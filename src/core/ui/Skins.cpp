// Skin choice by "PicBar" and the memory-picture table of the recommendation markers.
#include "core/ui/Skins.h"

#include "core/ErrorLog.h"
#include "core/mdlRegistry.h"
#include "core/ui/Effects.h"
#include "core/ui/ProgramImages.h"
#include "platform/runtime/VbError.h"

#include <QVector>

// The marker picture's resource name chosen by LoadSkin, which loads it into MarkerDC.
QString SkinBitmap;
// A 1-based handle into the picture table from the last LoadSkin; 0 means none.
qint32 MarkerDC = 0;

namespace {

struct SkinNames { const char* bar; const char* marker; };
// Each entry pairs a bar picture with its marker picture; an entry's index is the number stored
// under "PicBar".
constexpr SkinNames Skins[] = {
    {"NeonBlue", "NeonBlueB"},       {"NeonGreen", "NeonGreenB"},     {"NeonRed", "NeonRedB"},
    {"GoldMetal", "GoldMetalB"},     {"GreenMetal", "GreenMetalB"},   {"GlassBlue", "GlassBlueB"},
    {"GlassGreen", "GlassGreenB"},   {"GlassRed", "GlassRedB"},       {"PlasticBlue", "PlasticBlueB"},
    {"PlasticGreen", "PlasticGreenB"}, {"PlasticViolet", "PlasticVioletB"},
};

// One entry per CreateMemHdc; a failed creation leaves a null entry.
QVector<QPixmap> g_pictures;

// These are set through SetRatingPicturesHook. When unset, LoadSkin applies no bar and sizes the
// marker picture from the bar picture itself.
std::function<void(const QPixmap&)> g_applyBar;
std::function<QSize()> g_barSize;

} // namespace

int SkinCount() { return int(std::size(Skins)); }
QString SkinBarName(int index) { return index >= 0 && index < SkinCount() ? QString::fromLatin1(Skins[index].bar) : QString(); }
QString SkinMarkerName(int index) { return index >= 0 && index < SkinCount() ? QString::fromLatin1(Skins[index].marker) : QString(); }

void SetRatingPicturesHook(std::function<void(const QPixmap&)> apply, std::function<QSize()> size)
{
    g_applyBar = std::move(apply);
    g_barSize = std::move(size);
}

// Handles are 1-based positions in g_pictures, so the first call after DestroyHdcs returns 1. A
// bad size still appends a slot and uses up a number, but returns 0, which HdcPicture and
// LoadBmpToHdc reject.
qint32 CreateMemHdc(int width, int height)
{
    g_pictures.append(QPixmap());
    if (width <= 0 || height <= 0) {
        LogError(StandardErrorDescription(VbErr::InvalidCall), VbErr::InvalidCall, QStringLiteral("BitBlt"),
                 QStringLiteral("BitBlt_CreateMemHdc"));
        return 0;
    }
    QPixmap p(width, height);
    p.fill(Qt::black);
    g_pictures.last() = p;
    return qint32(g_pictures.size());
}

void LoadBmpToHdc(qint32 hdc, const QString& resourceName)
{
    const QPixmap bmp = LoadResPicture(resourceName);
    if (hdc < 1 || hdc > g_pictures.size() || g_pictures[hdc - 1].isNull() || bmp.isNull()) {
        LogError(StandardErrorDescription(VbErr::InvalidCall), VbErr::InvalidCall, QStringLiteral("BitBlt"),
                 QStringLiteral("BitBlt_LoadBmpToHdc"));
        return;
    }
    // The bitmap replaces the black picture whole, so the slot takes the bitmap's size rather than
    // the size requested.
    g_pictures[hdc - 1] = bmp;
}

void DestroyHdcs()
{
    // Handles handed out earlier become invalid, and numbering starts again at 1.
    g_pictures.clear();
    MarkerDC = 0;
}

QPixmap CurrentSkinPicture()
{
    return SkinPicture.isEmpty() ? QPixmap() : LoadResPicture(SkinPicture);
}

QPixmap CurrentMarkerPicture()
{
    return HdcPicture(MarkerDC);
}

int HdcCount() { return int(g_pictures.size()); }

QPixmap HdcPicture(qint32 hdc)
{
    // Handle 0, or any number outside the table, gives a null picture.
    return hdc >= 1 && hdc <= g_pictures.size() ? g_pictures[hdc - 1] : QPixmap();
}

void LoadSkin()
{
    TrackOpenWindows();
    const Variant picBar = QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("PicBar"));
    // This stays -1 when "PicBar" equals no skin index, for example a stored 11 with 11 skins.
    int chosen = -1;
    for (int i = 0; i < SkinCount(); ++i) {
        try {
            // Comparing the registry Variant with a number may throw VbError.
            if (picBar == i) {
                chosen = i;
                break;
            }
        } catch (const VbError&) {
            // A value that cannot be compared as a number falls to the first skin.
            chosen = 0;
            break;
        }
    }
    if (chosen >= 0) {
        SkinPicture = SkinBarName(chosen);
        SkinBitmap = SkinMarkerName(chosen);
    } else if (SkinPicture.isEmpty()) {
        // This applies only when no skin was chosen before, so a later unmatched value keeps the
        // earlier skin. "GlassBlueb" still finds "GlassBlueB", since lookup ignores case.
        SkinPicture = QStringLiteral("GlassBlue");
        SkinBitmap = QStringLiteral("GlassBlueb");
    }

    const QPixmap bar = LoadResPicture(SkinPicture);
    if (g_applyBar && !bar.isNull())
        g_applyBar(bar);
    const QSize size = g_barSize ? g_barSize() : bar.size();
    // Each call appends a new slot; older slots stay until DestroyHdcs. For example, a hook
    // reporting 120x16 gives a 120x16 black picture, which LoadBmpToHdc then replaces.
    MarkerDC = CreateMemHdc(size.width(), size.height());
    LoadBmpToHdc(MarkerDC, SkinBitmap);
}
