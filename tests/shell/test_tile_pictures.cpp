/*
 * Checks that tilepictures::load returns one pixmap per path, in the order given, each holding
 * exactly the pixels a plain QImage reads from the same file. A path with no file gives a null
 * pixmap, and no paths give an empty vector. Every file under :/tiles must also have an entry in
 * kPackedTiles.
 */
#include "shell/PackedTiles.h"
#include "shell/TilePictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

// Each tile is shown from its unpacked copy, which must hold exactly the pixels of the file.
TEST(TilePictures, EveryPictureLandsInItsOwnPlaceAndAMissingOneIsEmpty)
{
    QStringList paths;
    for (const QString& name : QDir(QStringLiteral(":/tiles")).entryList(QDir::Files, QDir::Name))
        paths << QStringLiteral(":/tiles/") + name;
    ASSERT_GT(paths.size(), 20);
    // The missing file sits in the middle of the list, so the test also shows that the pictures
    // after it keep their own places.
    paths.insert(5, QStringLiteral(":/tiles/no_such_tile.png"));

    const std::vector<QPixmap> pictures = tilepictures::load(paths);
    ASSERT_EQ(pictures.size(), size_t(paths.size()));
    for (int k = 0; k < paths.size(); ++k) {
        const QImage alone(paths[k]);
        EXPECT_EQ(pictures[size_t(k)].isNull(), alone.isNull()) << paths[k].toStdString();
        if (!alone.isNull()) {
            EXPECT_EQ(pictures[size_t(k)].toImage().convertToFormat(alone.format()), alone) << paths[k].toStdString();
        }
    }
    EXPECT_TRUE(pictures[5].isNull());

    for (const QString& name : QDir(QStringLiteral(":/tiles")).entryList(QDir::Files)) {
        bool packed = false;
        // The scan stops at the entry whose name is null, so kPackedTiles must end with one.
        for (const PackedTile* t = kPackedTiles; t->name; ++t)
            packed = packed || name == QLatin1String(t->name);
        EXPECT_TRUE(packed) << name.toStdString() << " is decoded on every start";
    }
    EXPECT_TRUE(tilepictures::load({}).empty());
}
