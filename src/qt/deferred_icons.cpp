/*
 * Puts a proxy style over the application's style that answers requests for two toolbar extension
 * icons with a placeholder. The placeholder's engine holds only the base style and which picture
 * is wanted. The first call that paints or asks for a pixmap or size fetches the real icon, and
 * later calls are forwarded to that same icon.
 */
#include "qt/deferred_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <memory>
#include <optional>

namespace harmovel::platform {
namespace {

// An icon of the base style, asked for only when something draws it or needs its sizes.
class DeferredIconEngine : public QIconEngine {
  public:
    DeferredIconEngine(QPointer<QStyle> base, QStyle::StandardPixmap which) : base_(std::move(base)), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // A copy made after the fetch shares the fetched icon; one made before it fetches its own.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("deferred"); }
    // Known without reading anything: the styles have a picture for every standard icon they
    // name, and the icon stands for it until it is drawn.
    bool isNull() override { return false; }

  private:
    // The optional tells "not asked yet" from "asked, but empty", so an empty answer is kept too.
    // If the base style is destroyed before the first use, the QPointer is null and the icon stays
    // empty.
    const QIcon& Icon() {
        if (!icon_) icon_ = base_ ? base_->standardIcon(which_) : QIcon();
        return *icon_;
    }

    QPointer<QStyle> base_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_;
};

class DeferredIconStyle : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        // The engine gets the base style, not this one, which would only hand back another
        // placeholder. `option` and `widget` are not kept, as they may be gone by the time of
        // drawing. QIcon owns the engine.
        return QIcon(new DeferredIconEngine(QPointer<QStyle>(baseStyle()), which));
    }
};

}  // namespace

// A second call changes nothing, so styles do not stack up. QApplication takes ownership of the
// new style.
void UseDeferredIcons() {
    if (!DefersIcons(QApplication::style())) QApplication::setStyle(new DeferredIconStyle);
}

bool DefersIcons(const QStyle* style) { return dynamic_cast<const DeferredIconStyle*>(style) != nullptr; }

}  // namespace harmovel::platform
