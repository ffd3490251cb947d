; SPDX-License-Identifier: GPL-3.0-or-later
; Sorvik's Windows setup program, a 64-bit one: the bundle into the common
; VST3 folder, the factory presets into the shared VST 3 preset folder,
; sorvik-render.exe, the README and LICENSE beside the uninstaller, and an
; entry in the installed programs. packaging/windows-setup.sh builds it with makensis, defining
;   VERSION  x.y.z, from CMakeLists.txt
;   STAGE    a folder holding Sorvik.vst3, sorvik-render.exe, Presets\*.vstpreset, README.md, LICENSE
;   PRESETS  a file of the macros InstallPresets and RemovePresets, one line per preset
;   OUTFILE  the setup program to write
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include "${PRESETS}"

!define VENDOR "Sorvik DSP"
!define PRODUCT "Sorvik"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; Where hosts look for a plug-in's presets for every user (the SDK's
; Shared_Factory location); $APPDATA is %ProgramData% once the shell folders
; are those of all users.
!define PRESET_ROOT "$APPDATA\VST3 Presets"
!define PRESET_DIR "${PRESET_ROOT}\${VENDOR}\${PRODUCT}"
!define VST3_DIR "$COMMONFILES64\VST3"
!define DEFAULT_DIR "$PROGRAMFILES64\${VENDOR}\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "${DEFAULT_DIR}"
; Installing again goes where the last install went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${VENDOR} ${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey ProductName "${PRODUCT}"
VIAddVersionKey CompanyName "${VENDOR}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "${PRODUCT} ${VERSION} setup"
VIAddVersionKey LegalCopyright "GNU General Public License, version 3 or later"

!define MUI_ABORTWARNING
; The GPL asks nobody to accept it in order to use the program: the page
; shows it and goes on with Next.
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Sorvik is free software under this licence. Click Next to continue."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Whether this install made the shared VST3 and VST3 Presets folders: only then
; does its uninstaller take them away (when empty).
Var madeVst3Dir
Var madePresetRoot

Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

; An earlier install goes first, through its own uninstaller, so that nothing
; it had and this version has not (a preset since renamed, a file the bundle no
; longer holds) stays behind. Run in place (_?=) so that ExecWait waits for it;
; it cannot remove itself then, so that is done here.
Function RemoveEarlierInstall
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\Uninstall.exe"
    DetailPrint "Removing the installed version from $0"
    ExecWait '"$0\Uninstall.exe" /S _?=$0' $1
    ${If} $1 != 0
      DetailPrint "The earlier version's uninstaller ended with $1"
    ${EndIf}
    Delete "$0\Uninstall.exe"
    RMDir "$0"
  ${EndIf}
FunctionEnd

Section "${PRODUCT}" SecMain
  SectionIn RO
  Call RemoveEarlierInstall

  ${If} ${FileExists} "${VST3_DIR}\*.*"
    StrCpy $madeVst3Dir 0
  ${Else}
    StrCpy $madeVst3Dir 1
  ${EndIf}
  ${If} ${FileExists} "${PRESET_ROOT}\*.*"
    StrCpy $madePresetRoot 0
  ${Else}
    StrCpy $madePresetRoot 1
  ${EndIf}

  ; The bundle is replaced whole: a folder copied by hand from the zip, or
  ; left by an older version, must not mix its files with these.
  RMDir /r "${VST3_DIR}\Sorvik.vst3"
  SetOutPath "${VST3_DIR}"
  File /r "${STAGE}/Sorvik.vst3"

  SetOutPath "${PRESET_DIR}"
  !insertmacro InstallPresets

  SetOutPath "$INSTDIR"
  File "${STAGE}/sorvik-render.exe"
  File "${STAGE}/README.md"
  File "/oname=LICENSE.txt" "${STAGE}/LICENSE"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  SectionGetSize ${SecMain} $2
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${VENDOR}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "SorvikMadeVST3Folder" $madeVst3Dir
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "SorvikMadePresetFolder" $madePresetRoot
SectionEnd

; Removes what the install put there and nothing else: a preset a user saved
; beside the factory ones keeps its file and its folders.
Section "Uninstall"
  ReadRegDWORD $madeVst3Dir HKLM "${UNINSTALL_KEY}" "SorvikMadeVST3Folder"
  ReadRegDWORD $madePresetRoot HKLM "${UNINSTALL_KEY}" "SorvikMadePresetFolder"

  RMDir /r "${VST3_DIR}\Sorvik.vst3"
  ${If} $madeVst3Dir == 1
    RMDir "${VST3_DIR}"
  ${EndIf}

  !insertmacro RemovePresets
  RMDir "${PRESET_DIR}"
  RMDir "${PRESET_ROOT}\${VENDOR}"
  ${If} $madePresetRoot == 1
    RMDir "${PRESET_ROOT}"
  ${EndIf}

  Delete "$INSTDIR\sorvik-render.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  ; The vendor folder above the default place is ours too; above a place the
  ; user chose, it is not.
  ${If} $INSTDIR == "${DEFAULT_DIR}"
    RMDir "$PROGRAMFILES64\${VENDOR}"
  ${EndIf}

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
