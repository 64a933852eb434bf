#!/usr/bin/env python3
"""Writes the first image of an ICO file as top-down RGBA bytes.

Usage: ico_first_image_to_rgba.py ICON.ico OUTPUT.rgba WIDTH HEIGHT

The image must be a 32-bit DIB (bottom-up blue, green, red, alpha rows) of the
given size; anything else fails the build rather than giving a wrong icon.
"""
import struct
import sys


def fail(message):
    sys.exit(f"ico_first_image_to_rgba: {message}")


def first_image_rgba(data, width, height):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1 or count == 0:
        fail("not an icon file")
    entry_width, entry_height, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
    image = data[offset:offset + size]
    if image.startswith(b"\x89PNG"):
        fail("the first image is PNG-compressed; a DIB is expected")
    header_size, dib_width, dib_height, _, bits = struct.unpack_from("<IiiHH", image, 0)
    compression = struct.unpack_from("<I", image, 16)[0]
    # A DIB inside an icon counts its height twice: the colour rows, then the mask rows.
    if (dib_width, dib_height // 2) != (width, height) or (entry_width, entry_height) != (width, height):
        fail(f"the first image is {dib_width}x{dib_height // 2}, not {width}x{height}")
    if bits != 32 or compression != 0:
        fail(f"the first image has {bits} bits a pixel (compression {compression}); 32 uncompressed expected")
    row_bytes = width * 4
    pixels = image[header_size:header_size + row_bytes * height]
    if len(pixels) != row_bytes * height:
        fail("the first image is truncated")
    out = bytearray()
    for row in reversed(range(height)):
        bgra = pixels[row * row_bytes:(row + 1) * row_bytes]
        for i in range(0, row_bytes, 4):
            blue, green, red, alpha = bgra[i:i + 4]
            out += bytes((red, green, blue, alpha))
    return bytes(out)


def main():
    if len(sys.argv) != 5:
        fail("usage: ico_first_image_to_rgba.py ICON.ico OUTPUT.rgba WIDTH HEIGHT")
    source, target, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    with open(source, "rb") as f:
        rgba = first_image_rgba(f.read(), width, height)
    with open(target, "wb") as f:
        f.write(rgba)


if __name__ == "__main__":
    main()
