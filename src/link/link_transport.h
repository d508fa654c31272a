#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// One byte stream to a target: opened once, written while it is up, closed once. The connection
// handler takes a new one from its LinkTransportFactory for every connect attempt.
//
// Opening ends in connected(), or in errorOccurred() and/or disconnected(). While up, what the
// target sends arrives through bytesReceived() in the order sent, cut wherever the transport
// likes; when the target ends the stream, whatever it sent first arrives before disconnected().
class LinkTransport : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void connectToHost(const QString &address, quint16 port) = 0;
    // Writes all of `bytes`; false when the stream refused them (errorString() says why).
    virtual bool write(const QByteArray &bytes) = 0;
    // Ends the stream at once, unread bytes included; no signal follows.
    virtual void close() = 0;
    virtual bool isConnected() const = 0;
    virtual QString errorString() const = 0;
    // Stops (false) or resumes (true) handing on what arrives: while stopped, received bytes wait
    // in the transport (a TCP target is slowed by its window); after a resume they arrive in a
    // later event, in order. The end of the stream is reported after them. Streams that cannot
    // wait go on delivering.
    virtual void setReceiving(bool receiving) { Q_UNUSED(receiving) }

signals:
    void connected();
    void bytesReceived(const QByteArray &bytes);
    // A failure of the stream (the target ending it is not one: that is disconnected()).
    void errorOccurred(const QString &error);
    // The stream ended: the target closed it, or an open failed.
    void disconnected();
};

// Makes the transports of a link: TCP in the application, in-process in fast tests.
class LinkTransportFactory
{
public:
    virtual ~LinkTransportFactory() = default;
    // A new, unopened transport owned by `parent`.
    virtual LinkTransport *createTransport(QObject *parent) = 0;
};
