/*
 * Decodes the given image files on a thread started at construction and hands each one out by file
 * name once that work has finished.
 */
#include "app/StartupImages.h"

#include <QImageReader>

#include <system_error>

namespace {

std::future<QHash<QString, QImage>> startDecoding(const QStringList &files)
{
    auto decode = [files] {
        QHash<QString, QImage> images;
        for (const QString &file : files) {
            QImageReader reader(file);
            images.insert(file, reader.read());
        }
        return images;
    };
    try {
        return std::async(std::launch::async, decode);
    } catch (const std::system_error &) {
        // No thread to be had: the images are decoded when first asked for.
        return std::async(std::launch::deferred, decode);
    }
}

} // namespace

StartupImages::StartupImages(const QStringList &files)
    : m_decoding(startDecoding(files))
{
}

QImage StartupImages::image(const QString &file)
{
    // The first call waits for the whole map and takes it; get() leaves the future invalid, so
    // later calls read the stored map.
    if (m_decoding.valid())
        m_images = m_decoding.get();
    return m_images.value(file);
}
