#pragma once
// Sound clips made on the spot for the benchmarks that play or measure them.
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace bench {

// A WAV file of the 16-bit mono PCM samples `pcm` at `rate` samples a second.
inline QByteArray monoWav(const QByteArray& pcm, quint32 rate)
{
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    out.writeRawData(pcm.constData(), int(pcm.size()));
    return wav;
}

} // namespace bench
