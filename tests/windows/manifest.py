# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""manifest.py PROGRAM.exe...

Reads each program's manifest out of its PE resources, as the Windows loader finds it (the
RT_MANIFEST resource 1), and checks what it tells the system: the program's identity, the
common controls 6, the systems it was tested on, per-monitor DPI awareness. A manifest that
is not well-formed XML stops the program from starting at all on Windows, so it is parsed
strictly. Wine is not needed; one line a check."""

import os
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_MANIFEST = 24
CREATEPROCESS_MANIFEST = 1
MACHINES = {0x14C: "x86", 0x8664: "amd64"}

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
SETTINGS_2019 = "{http://schemas.microsoft.com/SMI/2019/WindowsSettings}"

# Vista, 7, 8, 8.1, and 10 and 11.
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}


class PE:
    """The parts of a PE file the resource lookup needs."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", self.data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.resource_rva = struct.unpack_from("<I", self.data, directories + 2 * 8)[0]
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            size, rva, raw_size, raw = struct.unpack_from("<IIII", self.data, at + 8)
            self.sections.append((rva, max(size, raw_size), raw))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("RVA %#x is in no section" % rva)

    def entries(self, directory):
        """The (id or name offset, is a directory, offset) entries of a resource directory."""
        base = self.offset(self.resource_rva)
        named, numbered = struct.unpack_from("<HH", self.data, base + directory + 12)
        for i in range(named + numbered):
            key, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
            yield key, bool(target & 0x80000000), target & 0x7FFFFFFF

    def resources(self, kind):
        """{(id, language): bytes} of the resources of type `kind`."""
        found = {}
        if not self.resource_rva:
            return found
        for key, is_dir, names in self.entries(0):
            if key != kind or not is_dir:
                continue
            for name, is_dir, languages in self.entries(names):
                for language, _, leaf in self.entries(languages):
                    rva, size = struct.unpack_from("<II", self.data, self.offset(self.resource_rva) + leaf)
                    found[(name, language)] = self.data[self.offset(rva):self.offset(rva) + size]
        return found


def check_manifest(path, failures):
    program = os.path.splitext(os.path.basename(path))[0]

    def check(condition, what):
        print("%s %s: %s" % ("ok  " if condition else "FAIL", program, what))
        if not condition:
            failures.append(what)
        return condition

    pe = PE(path)
    manifests = pe.resources(RT_MANIFEST)
    if not check([name for name, _ in manifests] == [CREATEPROCESS_MANIFEST],
                 "one manifest, resource 1, the one the loader reads (found %s)" % sorted(manifests)):
        return
    text = next(iter(manifests.values()))
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        check(False, "the manifest is well-formed XML (%s)" % error)
        return
    check(root.tag == ASM_V1 + "assembly" and root.get("manifestVersion") == "1.0", "an assembly manifest 1.0")

    identity = root.find(ASM_V1 + "assemblyIdentity")
    check(identity is not None and identity.get("type") == "win32"
          and identity.get("name") == "NumerelPictavo." + program
          and identity.get("processorArchitecture") == MACHINES.get(pe.machine)
          and len(identity.get("version", "").split(".")) == 4
          and all(part.isdigit() for part in identity.get("version", "").split(".")),
          "its identity: NumerelPictavo.%s, a four-part version, the file's machine %s"
          % (program, MACHINES.get(pe.machine)))

    dependencies = [a for a in root.iter(ASM_V1 + "assemblyIdentity") if a is not identity]
    check([(a.get("type"), a.get("name"), a.get("version"), a.get("publicKeyToken")) for a in dependencies]
          == [("win32", "Microsoft.Windows.Common-Controls", "6.0.0.0", "6595b64144ccf1df")]
          and root.find("%sdependency/%sdependentAssembly/%sassemblyIdentity" % (ASM_V1, ASM_V1, ASM_V1))
          is not None,
          "it depends on the common controls 6.0.0.0")

    supported = {os_.get("Id") for os_ in root.findall(
        "%scompatibility/%sapplication/%ssupportedOS" % (COMPATIBILITY, COMPATIBILITY, COMPATIBILITY))}
    check(supported == SUPPORTED_OS, "supported systems Vista, 7, 8, 8.1, 10 and 11 (found %s)" % sorted(supported))

    settings = root.find("%sapplication/%swindowsSettings" % (ASM_V3, ASM_V3))
    aware = settings.find(SETTINGS_2005 + "dpiAware") if settings is not None else None
    awareness = settings.find(SETTINGS_2016 + "dpiAwareness") if settings is not None else None
    check(aware is not None and aware.text.strip() == "true/pm", "dpiAware true/pm")
    check(awareness is not None and awareness.text.strip() == "PerMonitorV2,PerMonitor",
          "dpiAwareness PerMonitorV2,PerMonitor")
    # The programs' text is UTF-16 throughout: the ANSI code page is left as the user has it.
    check(settings is None or settings.find(SETTINGS_2019 + "activeCodePage") is None, "no activeCodePage")


def main():
    failures = []
    for path in sys.argv[1:]:
        check_manifest(path, failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
