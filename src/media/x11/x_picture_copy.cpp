// The scaled picture put into the game's window by the X server itself, from memory the game
// shares with it (MIT-SHM): the X desktop's PictureCopy (platform.h). The bars around the
// picture are filled black by the server at each put. Not over a network, where the server
// cannot share the game's memory: OpenGL's way serves there.
// First: Xlib's macros (None, Bool ...) would clash with the game's names.
#include "media/platform.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace bw {

namespace {

Display* asDisplay(void* display) {
    return static_cast<Display*>(display);
}

// While it lives, X errors are noted instead of ending the game: for the requests whose
// refusal only means that this way is closed (a server on another machine refuses to attach
// the memory). The game makes no other X request meanwhile.
class NoteXErrors {
  public:
    NoteXErrors() {
        failed_ = false;
        previous_ = XSetErrorHandler(note);
    }
    ~NoteXErrors() { XSetErrorHandler(previous_); }
    NoteXErrors(const NoteXErrors&) = delete;
    NoteXErrors& operator=(const NoteXErrors&) = delete;
    // Whether the server refused anything so far (asks it, and waits for its answers).
    bool refused(Display* display) {
        XSync(display, False);
        return failed_;
    }

  private:
    static int note(Display*, XErrorEvent*) {
        failed_ = true;
        return 0;
    }
    static inline bool failed_ = false;
    XErrorHandler previous_ = nullptr;
};

// A connection of its own to the display, and the picture shared with the server.
class XPictureCopy final : public PictureCopy {
  public:
    XPictureCopy() = default;
    XPictureCopy(const XPictureCopy&) = delete;
    XPictureCopy& operator=(const XPictureCopy&) = delete;
    ~XPictureCopy() override;

    // Connects to the display and checks that the window (its X handle) can take the picture
    // this way: the server shares memory with the game, and the window's pixels are 8-bit
    // red, green and blue in 32 bits, in this machine's byte order. False otherwise.
    bool open(unsigned long window);

    bool resize(int width, int height) override;
    std::uint32_t* pixels() const override { return pixels_; }
    std::ptrdiff_t stride() const override { return stride_; }
    void waitForDesktop() override;
    void put(PixelRect rect, PixelSize window) override;

  private:
    void dropPicture();
    void release();

    void* display_ = nullptr;
    unsigned long window_ = 0;
    void* gc_ = nullptr;
    void* image_ = nullptr;   // the XImage
    void* segment_ = nullptr; // the XShmSegmentInfo
    std::uint32_t* pixels_ = nullptr;
    std::ptrdiff_t stride_ = 0;
    bool pending_ = false; // a put the server may not have done yet
};

} // namespace

bool XPictureCopy::open(unsigned long window) {
    if constexpr (std::endian::native != std::endian::little) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    display_ = display;
    window_ = window;
    int major = 0;
    int minor = 0;
    Bool sharedPixmaps = False;
    XWindowAttributes attributes{};
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    // Asked of Xlib first: the extension's own library, asked on a server without it, says so
    // on standard error.
    const bool suits = XQueryExtension(display, "MIT-SHM", &opcode, &eventBase, &errorBase) &&
                       XShmQueryVersion(display, &major, &minor, &sharedPixmaps) &&
                       XGetWindowAttributes(display, static_cast<Window>(window), &attributes) &&
                       attributes.depth == 24 && attributes.visual->c_class == TrueColor &&
                       attributes.visual->red_mask == 0xff0000 &&
                       attributes.visual->green_mask == 0xff00 &&
                       attributes.visual->blue_mask == 0xff && ImageByteOrder(display) == LSBFirst;
    if (!suits) {
        release();
        return false;
    }
    gc_ = XCreateGC(display, static_cast<Window>(window), 0, nullptr);
    XSetForeground(display, static_cast<GC>(gc_), 0); // black in this visual
    XSetGraphicsExposures(display, static_cast<GC>(gc_), False);
    // Sent now, while the window is there: Xlib keeps requests until something is asked.
    XSync(display, False);
    return true;
}

bool XPictureCopy::resize(int width, int height) {
    if (!display_ || width <= 0 || height <= 0) return false;
    Display* display = asDisplay(display_);
    waitForDesktop();
    if (image_) {
        auto* image = static_cast<XImage*>(image_);
        if (image->width == width && image->height == height) return true;
    }
    // The earlier picture goes first: a large window's takes tens of megabytes.
    dropPicture();
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, static_cast<Window>(window_), &attributes);
    auto* segment = new XShmSegmentInfo{};
    XImage* image = XShmCreateImage(display, attributes.visual, 24, ZPixmap, nullptr, segment,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image || image->bits_per_pixel != 32 || image->byte_order != LSBFirst) {
        if (image) XDestroyImage(image);
        delete segment;
        return false;
    }
    const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
    segment->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment->shmid < 0) {
        XDestroyImage(image);
        delete segment;
        return false;
    }
    segment->shmaddr = static_cast<char*>(shmat(segment->shmid, nullptr, 0));
    // Marked for removal at once: it goes when both the game and the server have let it go,
    // whichever way the game ends.
    shmctl(segment->shmid, IPC_RMID, nullptr);
    if (segment->shmaddr == reinterpret_cast<char*>(-1)) {
        XDestroyImage(image);
        delete segment;
        return false;
    }
    segment->readOnly = True;
    image->data = segment->shmaddr;
    bool attached = false;
    {
        NoteXErrors errors;
        attached = XShmAttach(display, segment) && !errors.refused(display);
    }
    if (!attached) {
        shmdt(segment->shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        delete segment;
        return false;
    }
    image_ = image;
    segment_ = segment;
    pixels_ = reinterpret_cast<std::uint32_t*>(image->data);
    stride_ = image->bytes_per_line / 4;
    return true;
}

void XPictureCopy::waitForDesktop() {
    if (!pending_) return;
    // The server takes a client's requests in turn, and has copied the picture when it
    // answers the next.
    XSync(asDisplay(display_), False);
    pending_ = false;
}

void XPictureCopy::put(PixelRect rect, PixelSize window) {
    if (!image_) return;
    Display* display = asDisplay(display_);
    const auto drawable = static_cast<Window>(window_);
    GC gc = static_cast<GC>(gc_);
    // The bars: left and right, or above and below, of the picture (empty where it fills
    // the window that way).
    XRectangle bars[4];
    int count = 0;
    auto bar = [&](int x, int y, int width, int height) {
        if (width > 0 && height > 0)
            bars[count++] = {static_cast<short>(x), static_cast<short>(y),
                             static_cast<unsigned short>(width),
                             static_cast<unsigned short>(height)};
    };
    bar(0, 0, rect.x, window.height);
    bar(rect.x + rect.width, 0, window.width - rect.x - rect.width, window.height);
    bar(rect.x, 0, rect.width, rect.y);
    bar(rect.x, rect.y + rect.height, rect.width, window.height - rect.y - rect.height);
    if (count > 0) XFillRectangles(display, drawable, gc, bars, count);
    auto* image = static_cast<XImage*>(image_);
    XShmPutImage(display, drawable, gc, image, 0, 0, rect.x, rect.y,
                 static_cast<unsigned>(image->width), static_cast<unsigned>(image->height), False);
    XFlush(display);
    pending_ = true;
}

void XPictureCopy::dropPicture() {
    Display* display = asDisplay(display_);
    waitForDesktop();
    if (segment_) {
        auto* segment = static_cast<XShmSegmentInfo*>(segment_);
        XShmDetach(display, segment);
        XSync(display, False);
        shmdt(segment->shmaddr);
        delete segment;
        segment_ = nullptr;
    }
    if (image_) {
        auto* image = static_cast<XImage*>(image_);
        image->data = nullptr; // the shared memory, not Xlib's to free
        XDestroyImage(image);
        image_ = nullptr;
    }
    pixels_ = nullptr;
    stride_ = 0;
}

void XPictureCopy::release() {
    if (!display_) return;
    Display* display = asDisplay(display_);
    // The window may be gone already, closed while the server still had the last picture
    // to put into it: a refusal now is no fault.
    NoteXErrors errors;
    dropPicture();
    if (gc_) XFreeGC(display, static_cast<GC>(gc_));
    gc_ = nullptr;
    pixels_ = nullptr;
    XCloseDisplay(display);
    display_ = nullptr;
}

XPictureCopy::~XPictureCopy() {
    release();
}

std::unique_ptr<PictureCopy> openPictureCopy(WindowId window) {
    auto copy = std::make_unique<XPictureCopy>();
    if (!copy->open(window)) return nullptr;
    return copy;
}

} // namespace bw
