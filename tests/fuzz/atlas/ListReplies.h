// Drives the content server's list readers directly from a fuzz input: the body reaches the
// reader as it would from the worker thread, as a finished reply or as a kept copy.
#pragma once

#include <QNetworkReply>

namespace fuzz {

// A finished reply without error whose body is the input; no "Content-Hash" header.
class BodyReply : public QNetworkReply
{
public:
    explicit BodyReply(const QByteArray &body)
        : m_body(body)
    {
        setOpenMode(QIODevice::ReadOnly);
        setFinished(true);
    }

    void abort() override { }
    qint64 bytesAvailable() const override
    {
        return m_body.size() - m_read + QNetworkReply::bytesAvailable();
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(m_body.size()) - m_read);
        if (n <= 0)
            return -1;
        memcpy(data, m_body.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

} // namespace fuzz
