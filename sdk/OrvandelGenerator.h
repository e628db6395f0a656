/*
 * Orvandel generator plug-in SDK.
 *
 * A generator plug-in is a shared library placed in the DLLs folder of Orvandel's working
 * folder. Its file name ends in ".dll" on every platform (the template file names plug-ins
 * by file name). This header is all a plug-in needs: it is plain C and includes nothing of
 * the program.
 *
 * Exports (C linkage, names exactly as below):
 *   Initialize, Generate, StartPlanets, AddPlanets   required
 *   GeneratorUnit                                    optional: one-line description
 *
 * What the host relies on:
 *   - Initialize is called once after loading, and again whenever the library is loaded
 *     anew. The plug-in keeps the addresses it receives and reads the current values through
 *     them at every later call: the host changes the counts, the sizes and Retries between
 *     calls. The addresses stay valid while the library is loaded.
 *   - Generate: before the call the host sets GalaxySize, GalaxyHalfSize, PlanetCount (the
 *     planets asked for) and RaceCount. On true it takes records 0 .. PlanetCount-1, with the
 *     counts as the plug-in left them, as the new map; on false it drops the attempt.
 *     The plug-in must never write past record ORV_MAX_PLANETS-1: the table is a mapping of
 *     its own that ends with an inaccessible guard page right after that record, so a read
 *     or write past it faults at once (the host's process ends; the command-line tool runs
 *     a plug-in in a process of its own and reports the fault).
 *   - StartPlanets: the planets one race needs at start under the template.
 *   - AddPlanets: on true exactly one planet has been appended: PlanetCount grew by one and
 *     record PlanetCount-1 is complete. On false the host calls it once more with mode 0 and
 *     type 0 and relies on that call appending a planet (unless the table is full).
 *   - Boolean results are read from the low byte of a 32-bit result, 0 = false.
 *   - Texts are NUL-terminated 8-bit strings, valid only during the call.
 *   - Every call happens on the host's GUI thread; the plug-in may call the progress
 *     callback from inside Generate and AddPlanets only.
 */
#ifndef ORVANDEL_GENERATOR_H
#define ORVANDEL_GENERATOR_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The calling convention of every entry point and of the progress callback. */
#if defined(_WIN32) && !defined(_WIN64)
#define ORV_STDCALL __stdcall
#else
#define ORV_STDCALL
#endif

#if defined(_WIN32)
#define ORV_EXPORT __declspec(dllexport)
#else
#define ORV_EXPORT __attribute__((visibility("default")))
#endif

#define ORV_MAX_PLANETS 100000 /* records in the planet table */
#define ORV_MAX_RACES 10000    /* races the generation dialog asks for at most */
#define ORV_NAME_LENGTH 40

/* One planet: 127 bytes, packed, little-endian, reals in IEEE 754 binary64. */
#pragma pack(push, 1)
typedef struct TPlanetRecord {
    int32_t Number; /* planet number shown in files and reports */
    int32_t Race;   /* 0 = no owner, r = race r */
    int32_t PType;  /* index into the template's type list; 0 home world, 1 daughter world */
    double X;
    double Y;
    double Size;
    double Res;
    double Pop; /* 0 <= Pop <= Size */
    double Ind; /* 0 <= Ind <= Pop */
    double Col;
    double Cap;
    double Mat;
    unsigned char Name[ORV_NAME_LENGTH + 1]; /* Name[0] = length 0..40, then the characters */
    unsigned char Reserved; /* the plug-in's own; never read or stored by the host */
    unsigned char Selected; /* 0 = not selected, other = selected */
} TPlanetRecord;
#pragma pack(pop)

#if defined(__cplusplus)
#define ORV_STATIC_ASSERT static_assert
#else
#define ORV_STATIC_ASSERT _Static_assert
#endif
ORV_STATIC_ASSERT(sizeof(TPlanetRecord) == 127, "TPlanetRecord must be 127 bytes");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, Number) == 0, "Number offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, Race) == 4, "Race offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, PType) == 8, "PType offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, X) == 12, "X offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, Y) == 20, "Y offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, Size) == 28, "Size offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, Res) == 36, "Res offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, Pop) == 44, "Pop offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, Ind) == 52, "Ind offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, Col) == 60, "Col offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, Cap) == 68, "Cap offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, Mat) == 76, "Mat offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, Name) == 84, "Name offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, Reserved) == 125, "Reserved offset");
ORV_STATIC_ASSERT(offsetof(TPlanetRecord, Selected) == 126, "Selected offset");

/* Progress callback codes (Value is read for 3 and 4, Text for 1 and 2). */
enum {
    ORV_PROGRESS_SHOW = 0,     /* show the progress window */
    ORV_PROGRESS_LINE1 = 1,    /* first text line := Text, the host repaints */
    ORV_PROGRESS_LINE2 = 2,    /* second text line := Text, the host repaints */
    ORV_PROGRESS_MAXIMUM = 3,  /* bar maximum := Value */
    ORV_PROGRESS_POSITION = 4, /* bar position := Value */
    ORV_PROGRESS_CLOSE = 5     /* hide the progress window */
};

typedef void(ORV_STDCALL* TProgressCallback)(uint32_t Code, int32_t Value, const char* Text);

/* Creation modes of AddPlanets. */
enum {
    ORV_ADD_EMPTY = 0,      /* "Create empty": an empty planet of the given type at (X, Y) */
    ORV_ADD_BY_TYPE = 1,    /* "Autocreate by type" */
    ORV_ADD_BY_POSITION = 2 /* "Autocreate by position": the plug-in picks the type */
};

/* Entry point signatures. Boolean results: low byte of the 32-bit result. */
typedef int32_t(ORV_STDCALL* TInitializeProc)(TPlanetRecord* Planets, uint32_t* RaceCount,
                                              uint32_t* PlanetCount, int32_t* Retries,
                                              double* GalaxySize, double* GalaxyHalfSize,
                                              const char* TemplateFile, const char* Reserved,
                                              TProgressCallback Progress);
typedef int32_t(ORV_STDCALL* TGenerateProc)(const char* TemplateName);
typedef uint32_t(ORV_STDCALL* TStartPlanetsProc)(const char* TemplateName);
typedef int32_t(ORV_STDCALL* TAddPlanetsProc)(const char* TemplateName, int32_t Mode,
                                              int32_t TypeIndex, double X, double Y);
typedef const char*(ORV_STDCALL* TGeneratorUnitProc)(void);

#ifdef __cplusplus
}
#endif

#endif /* ORVANDEL_GENERATOR_H */
