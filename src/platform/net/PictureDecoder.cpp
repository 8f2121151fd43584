#include "platform/net/PictureDecoder.h"

// Downloaded pictures are hostile until proven otherwise: only PNG and JPEG are accepted, told
// apart by their first bytes, and each goes to the maintained library made for it (libpng,
// libjpeg-turbo). The header is read and checked against the limits before any pixel is decoded.

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace vel {

namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kJpegSignature[] = {0xff, 0xd8, 0xff};

bool startsWith(const std::string& bytes, const unsigned char* signature, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

std::string sizeError(unsigned w, unsigned h, const PictureLimits& limits) {
    return "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
           std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight);
}

bool withinLimits(unsigned w, unsigned h, const PictureLimits& limits) {
    return w > 0 && h > 0 && w <= static_cast<unsigned>(limits.maxWidth) &&
           h <= static_cast<unsigned>(limits.maxHeight);
}

DecodedPicture decodePng(const std::string& bytes, const PictureLimits& limits) {
    DecodedPicture out;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        out.error = std::string("the PNG picture could not be decoded: ") + image.message;
        png_image_free(&image);
        return out;
    }
    if (!withinLimits(image.width, image.height, limits)) {
        out.error = sizeError(image.width, image.height, limits);
        png_image_free(&image);
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        out.error = std::string("the PNG picture could not be decoded: ") + image.message;
        png_image_free(&image);
        return out;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return out;
}

// libjpeg reports errors by calling error_exit, which must not return: it jumps back here.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->back, 1);
}

void onJpegMessage(j_common_ptr, int) {}  // warnings are not printed

// A progressive JPEG may hold thousands of tiny scans that each cost a pass over the picture.
constexpr int kMaxJpegScans = 200;

void onJpegProgress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxJpegScans) {
        auto* error = reinterpret_cast<JpegError*>(info->err);
        std::snprintf(error->message, sizeof error->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(error->back, 1);
    }
}

// Kept free of objects with destructors between setjmp and longjmp: everything it allocates is
// owned by `out` or by the library.
void decodeJpegInto(const std::string& bytes, const PictureLimits& limits, DecodedPicture& out) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    error.manager.emit_message = onJpegMessage;
    error.message[0] = '\0';
    if (setjmp(error.back)) {
        out.rgba.clear();
        out.width = out.height = 0;
        out.error.assign("the JPEG picture could not be decoded: ");
        out.error.append(error.message);
        jpeg_destroy_decompress(&info);
        return;
    }
    jpeg_create_decompress(&info);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = onJpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!withinLimits(info.image_width, info.image_height, limits)) {
        out.error = sizeError(info.image_width, info.image_height, limits);
        jpeg_destroy_decompress(&info);
        return;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t row = static_cast<size_t>(info.output_width) * 4;
    out.rgba.resize(row * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW line = out.rgba.data() + row * info.output_scanline;
        jpeg_read_scanlines(&info, &line, 1);
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

}  // namespace

DecodedPicture decodePicture(const std::string& bytes, PictureLimits limits) {
    DecodedPicture out;
    if (bytes.empty()) {
        out.error = "the picture is empty";
        return out;
    }
    if (bytes.size() > limits.maxBytes) {
        out.error = "the picture file is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return out;
    }
    if (startsWith(bytes, kPngSignature, sizeof kPngSignature)) return decodePng(bytes, limits);
    if (startsWith(bytes, kJpegSignature, sizeof kJpegSignature)) {
        decodeJpegInto(bytes, limits, out);
        return out;
    }
    out.error = "the picture is neither PNG nor JPEG";
    return out;
}

}  // namespace vel
