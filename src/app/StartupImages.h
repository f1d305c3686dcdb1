#pragma once

#include <QHash>
#include <QImage>
#include <QStringList>

#include <future>

// Images the window shows from its first paint, decoded on a second thread
// while the window is being built. The first image a program reads also
// loads Qt's image format plugins (a few milliseconds, most of it opening
// shared libraries); on the second thread that overlaps with the font
// set-up the first widgets wait for.
class StartupImages
{
public:
    // Starts decoding `files` (image files or Qt resources). Going out of
    // scope waits for the thread when no image was asked for (the future of
    // std::async does).
    explicit StartupImages(const QStringList &files);

    // The image of one of the files, once the thread is done; a null image
    // when the file could not be read or was not among them.
    QImage image(const QString &file);

private:
    std::future<QHash<QString, QImage>> m_decoding;
    QHash<QString, QImage> m_images;
};
