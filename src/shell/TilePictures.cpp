#include "shell/TilePictures.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <thread>

namespace tilepictures {

std::vector<QPixmap> load(const QStringList& paths)
{
    const int n = int(paths.size());
    std::vector<QImage> images(size_t(std::max(n, 0)));
    std::atomic<int> next{0};
    // QImage (unlike QPixmap) may be made on any thread.
    auto work = [&] {
        for (int k = next++; k < n; k = next++)
            images[size_t(k)] = QImage(paths[k]);
    };
    const int helpers = std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, 3);
    std::vector<std::thread> threads;
    for (int t = 0; t < std::min(helpers, n - 1); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();

    std::vector<QPixmap> pictures;
    pictures.reserve(images.size());
    for (const QImage& image : images)
        pictures.push_back(QPixmap::fromImage(image));
    return pictures;
}

} // namespace tilepictures
