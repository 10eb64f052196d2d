#pragma once
// The front-page tile pictures as unpacked pixels, linked into the programs at build time.

// One picture: its file name under resources/tiles and the bytes written for it by
// tools/pack_picture.cpp (a 32-byte header, then the rows).
struct PackedTile {
    const char* name;
    const unsigned char* begin;
    const unsigned char* end;
};

// Every packed picture; the list ends with an entry whose name is null.
extern const PackedTile kPackedTiles[];
