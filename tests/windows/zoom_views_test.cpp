#include "windows/zoom_views.h"
#include <QtTest>
class ZoomViewsTest : public QObject {
    Q_OBJECT
};
QTEST_MAIN(ZoomViewsTest)
#include "zoom_views_test.moc"
