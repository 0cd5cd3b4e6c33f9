// The newsgroup reader's question before it loads the server's whole group list, a real box
// answered with Enter as a user answers it: its default, No, loads nothing.
#include "RealBoxes.h"
#include "SettingsSandbox.h"
#include "messaging/news/News.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using NewsWindowBox = SettingsSandbox;

TEST_F(NewsWindowBox, EnterOnLoadAllGroupsLoadsNothing)
{
    QPointer<News> news = new News;
    news->show();
    QApplication::setActiveWindow(news);
    ASSERT_TRUE(QTest::qWaitForWindowActive(news));
    const QString status = news->StatusText();
    RealBoxes boxes({TypeKey(Qt::Key_Return)});
    news->cmdServerList->click();
    ASSERT_TRUE(boxes.Done());
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Load All Groups?"));
    EXPECT_EQ(boxes.Boxes()[0].owner, news);
    EXPECT_EQ(boxes.Boxes()[0].focus, QStringLiteral("No"));
    // A Yes would have asked the client for the list, which says it needs a connection.
    EXPECT_EQ(news->StatusText(), status);
}

} // namespace
