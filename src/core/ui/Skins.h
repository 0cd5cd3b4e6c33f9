// Rating-bar skins and the table of memory pictures behind the recommendation markers.
// A memory picture is addressed by a handle (1-based; 0 means none), as the marker code expects.
#pragma once

#include "core/SharedState.h" // SkinPicture: resource name of the current skin's bar

#include <QPixmap>
#include <QString>
#include <functional>

// Resource name of the current skin's marker; empty until the first LoadSkin.
extern QString SkinBitmap;
// The memory picture holding the current marker at its origin; 0 until the first LoadSkin.
extern qint32 MarkerDC;

// Chooses the skin by the setting "PicBar" (0..10, missing or unreadable: 0; another number
// keeps the present skin, or "GlassBlue" when none was loaded), gives the bar picture to
// the main window's rating pictures and loads the marker into a new memory picture.
void LoadSkin();
// The main window's rating pictures take the bar picture through this hook; size gives the
// inner size of the first rating picture in pixels.
void SetRatingPicturesHook(std::function<void(const QPixmap& bar)> apply, std::function<QSize()> size = {});

// The current bar picture and the current marker picture (null before the first LoadSkin).
QPixmap CurrentSkinPicture();
QPixmap CurrentMarkerPicture();

// The skins in the settings dialog's order: (bar resource, marker resource).
int SkinCount();
QString SkinBarName(int index);
QString SkinMarkerName(int index);

// ---- memory pictures ----
// A new blank picture of the size; its handle, or 0 when it cannot be made (the table still
// grows by one entry). Failures are logged as "BitBlt_CreateMemHdc".
qint32 CreateMemHdc(int width, int height);
// Replaces the picture held by hdc with the bitmap resource. Logged as "BitBlt_LoadBmpToHdc".
void LoadBmpToHdc(qint32 hdc, const QString& resourceName);
// Frees every entry (at exit). Logged as "BitBlt_DestroyHdcs".
void DestroyHdcs();
// Entries made so far, and the picture behind a handle (null when none).
int HdcCount();
QPixmap HdcPicture(qint32 hdc);
