; SPDX-License-Identifier: GPL-3.0-or-later
; Sorvik's Windows setup program, a 64-bit one in the Modern UI: the bundle
; into the common VST3 folder, Sorvik.clap into the common CLAP folder, the
; factory presets into the shared VST 3 preset folder, the user's manual with
; a Start-menu shortcut, and sorvik-render.exe, the README and LICENSE beside
; the uninstaller, and an entry in the installed programs. The CLAP plug-in,
; presets and manual are components a user may leave out.
; packaging/windows-setup.sh builds it with makensis, defining
;   VERSION  x.y.z, from CMakeLists.txt
;   STAGE    a folder holding Sorvik.vst3, Sorvik.clap, sorvik-render.exe, Presets\*.vstpreset,
;            README.md, LICENSE, sorvik-manual.html and .pdf, and the pictures
;            drawn from the panel: sorvik.ico (the setup program's and the
;            uninstaller's icon) and wizard.bmp (beside the welcome and finish
;            pages)
;   PRESETS  a file of the macro ForEachPreset ACTION, which inserts the macro
;            ACTION once for each factory preset's file name
;   OUTFILE  the setup program to write
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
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
!define BUNDLE_DIR "${VST3_DIR}\${PRODUCT}.vst3"
; Where CLAP hosts look for plug-ins for every user.
!define CLAP_DIR "$COMMONFILES64\CLAP"
!define CLAP_FILE "${CLAP_DIR}\${PRODUCT}.clap"
!define MANUAL "sorvik-manual"
!define MANUAL_SHORTCUT "$SMPROGRAMS\${PRODUCT}\${PRODUCT} user's manual.lnk"
; Exit codes besides NSIS's own (0 installed, 1 cancelled by the user,
; 2 stopped by an error): a program has Sorvik open, nothing was changed.
!define EXIT_IN_USE 3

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
!define MUI_ICON "${STAGE}/sorvik.ico"
!define MUI_UNICON "${STAGE}/sorvik.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${STAGE}/wizard.bmp"
!define MUI_COMPONENTSPAGE_NODESC

!define MUI_WELCOMEPAGE_TEXT "Setup will install $(^NameDA), a stereo auto-panner, as a VST 3 and a CLAP plug-in for all your hosts, with its user's manual.$\r$\n$\r$\nIt moves a stereo input summed, as a balance or as a pair of channels Width apart. Its LFO runs free or follows the song's tempo and can wander at random from a seed; Smooth rounds it into a sine, Retrigger restarts it on play or on MIDI notes, and Mix blends in the dry sound. The panel works from the keyboard and with screen readers.$\r$\n$\r$\nClose your DAW and any other plug-in host before you go on: Sorvik cannot be replaced while a program uses it.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
; The GPL asks nobody to accept it in order to use the program: the page
; shows it and goes on with Next.
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Sorvik is free software under this licence. Click Next to continue."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE"
!define MUI_COMPONENTSPAGE_TEXT_TOP "The VST 3 plug-in is always installed. Leave out the CLAP plug-in, the factory presets or the user's manual if you do not want them."
!insertmacro MUI_PAGE_COMPONENTS
; Why the install stopped, under the page's "Installation Aborted".
Var abortReason
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "$abortReason"
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\${MANUAL}.html"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the user's manual"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW OfferManualIfInstalled
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A file that cannot be written stops the install with Retry / Cancel (a silent
; install: Cancel) instead of being skipped, which would leave the earlier
; version's file under this version's name.
AllowSkipFiles off

; Whether the first install made the shared VST3, CLAP and VST3 Presets
; folders: only then does the uninstaller take them away (when empty).
Var madeVst3Dir
Var madeClapDir
Var madePresetRoot
; The first file of ours that a program holds open; "" when none does.
Var inUse
Var probe

Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

!macro InstallPreset NAME
  File "${STAGE}/Presets/${NAME}"
!macroend

Section "VST 3 plug-in" SecMain
  SectionIn RO
  Call WaitUntilReplaceable
  Call KeepFolderOwnership
  ; From here on a failure leaves the earlier version removed and this one in
  ; part, and ends the install with an error (exit code 2), never with the
  ; new version's entry over an earlier file.
  StrCpy $abortReason "Not every file could be written. Run the setup program again when Sorvik is not in use."
  Call RemoveEarlierInstall
  Call RemoveInstalledBundle

  ClearErrors
  SetOutPath "${VST3_DIR}"
  File /r "${STAGE}/Sorvik.vst3"
  SetOutPath "$INSTDIR"
  File "${STAGE}/sorvik-render.exe"
  File "${STAGE}/README.md"
  File "/oname=LICENSE.txt" "${STAGE}/LICENSE"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
SectionEnd

Section "CLAP plug-in" SecClap
  SetOutPath "${CLAP_DIR}"
  File "${STAGE}/${PRODUCT}.clap"
SectionEnd

Section "Factory presets" SecPresets
  SetOutPath "${PRESET_DIR}"
  !insertmacro ForEachPreset InstallPreset
SectionEnd

Section "User's manual" SecManual
  SetOutPath "$INSTDIR"
  File "${STAGE}/${MANUAL}.html"
  File "${STAGE}/${MANUAL}.pdf"
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "${MANUAL_SHORTCUT}" "$INSTDIR\${MANUAL}.html"
SectionEnd

; Last, once every chosen component is in place.
Section "-Installed-programs entry"
  Call StopOnErrors
  Call WriteUninstallEntry
SectionEnd

; The finish page offers the manual only when it was installed.
Function OfferManualIfInstalled
  ${IfNot} ${SectionIsSelected} ${SecManual}
    SendMessage $mui.FinishPage.ShowReadme ${BM_SETCHECK} ${BST_UNCHECKED} 0
    ShowWindow $mui.FinishPage.ShowReadme ${SW_HIDE}
  ${EndIf}
FunctionEnd

; Before anything is removed: asks the user to close the programs that have
; Sorvik open until none has. Cancel, and a silent install at once, leave the
; installed version as it was.
Function WaitUntilReplaceable
  ${Do}
    Call FindFileInUse
    ${If} $inUse == ""
      Return
    ${EndIf}
    DetailPrint "In use by another program: $inUse"
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Setup cannot replace Sorvik while a program is using it:$\r$\n$\r$\n$inUse$\r$\n$\r$\nClose the programs that use Sorvik (your DAW or other plug-in hosts) and click Retry, or click Cancel to keep the installed version as it is." /SD IDCANCEL IDRETRY`
      StrCpy $abortReason "Sorvik is in use. The installed version was left as it was."
      DetailPrint $abortReason
      SetErrorLevel ${EXIT_IN_USE}
      Abort
    ${EndIf}
  ${Loop}
FunctionEnd

; Sets $inUse to FILE when it is there and cannot be opened for writing.
; Windows neither overwrites nor deletes a DLL that a program has loaded (a
; host using or scanning the plug-in), though it renames one, so opening for
; writing is what tells.
!macro ProbeFile FILE
  ${If} $inUse == ""
  ${AndIf} ${FileExists} "${FILE}"
    ClearErrors
    FileOpen $probe "${FILE}" a
    ${If} ${Errors}
      StrCpy $inUse "${FILE}"
    ${Else}
      FileClose $probe
    ${EndIf}
  ${EndIf}
!macroend

!macro ProbePreset NAME
  !insertmacro ProbeFile "${PRESET_DIR}\${NAME}"
!macroend

; The search for a file in use, in the setup program and in the uninstaller
; (UN is "un."). ${Locate} calls ProbeLocatedFile for each file of the
; installed bundle, in $R9. Everything of ours that installing replaces or
; uninstalling removes: the whole bundle, Sorvik.clap, the factory presets and the files
; beside the uninstaller (the uninstaller itself only from the setup program:
; an uninstaller run in place holds its own file open; a PDF reader holds the
; manual open as a host holds the plug-in).
!macro InUseSearch UN
  Function ${UN}ProbeLocatedFile
    !insertmacro ProbeFile $R9
    ${If} $inUse == ""
      Push ""
    ${Else}
      Push StopLocate
    ${EndIf}
  FunctionEnd

  Function ${UN}FindFileInUse
    StrCpy $inUse ""
    ${Locate} "${BUNDLE_DIR}" "/L=F" ${UN}ProbeLocatedFile
    !insertmacro ProbeFile "${CLAP_FILE}"
    !insertmacro ForEachPreset ProbePreset
    !insertmacro ProbeFile "$INSTDIR\sorvik-render.exe"
    !insertmacro ProbeFile "$INSTDIR\README.md"
    !insertmacro ProbeFile "$INSTDIR\${MANUAL}.html"
    !insertmacro ProbeFile "$INSTDIR\${MANUAL}.pdf"
    !insertmacro ProbeFile "$INSTDIR\LICENSE.txt"
    !if "${UN}" == ""
      !insertmacro ProbeFile "$INSTDIR\Uninstall.exe"
    !endif
  FunctionEnd
!macroend
!insertmacro InUseSearch ""
!insertmacro InUseSearch "un."

; VAR is what the installed version recorded in VALUE, which its uninstaller
; is about to erase, so that after any number of upgrades it is still the
; first install's word; without one, whether FOLDER is missing now.
!macro KeepMadeFolderFlag VAR VALUE FOLDER
  ClearErrors
  ReadRegDWORD ${VAR} HKLM "${UNINSTALL_KEY}" "${VALUE}"
  ${If} ${Errors}
    ${If} ${FileExists} "${FOLDER}\*.*"
      StrCpy ${VAR} 0
    ${Else}
      StrCpy ${VAR} 1
    ${EndIf}
  ${EndIf}
!macroend

Function KeepFolderOwnership
  !insertmacro KeepMadeFolderFlag $madeVst3Dir "SorvikMadeVST3Folder" "${VST3_DIR}"
  !insertmacro KeepMadeFolderFlag $madeClapDir "SorvikMadeCLAPFolder" "${CLAP_DIR}"
  !insertmacro KeepMadeFolderFlag $madePresetRoot "SorvikMadePresetFolder" "${PRESET_ROOT}"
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

; The bundle is replaced whole: a folder copied by hand from the zip, or left
; by an older version, must not mix its files with these.
Function RemoveInstalledBundle
  RMDir /r "${BUNDLE_DIR}"
  ${If} ${FileExists} "${BUNDLE_DIR}\*.*"
    DetailPrint "Could not remove ${BUNDLE_DIR}"
    Abort
  ${EndIf}
FunctionEnd

; A file that could not be written has already stopped the install (no
; skipping); what else fails to write (a folder, the uninstaller) sets the
; error flag.
Function StopOnErrors
  ${If} ${Errors}
    DetailPrint "Could not write every file"
    Abort
  ${EndIf}
FunctionEnd

; The size of the components installed, in KiB.
!macro AddSectionSize SECTION
  ${If} ${SectionIsSelected} ${SECTION}
    SectionGetSize ${SECTION} $3
    IntOp $2 $2 + $3
  ${EndIf}
!macroend

Function WriteUninstallEntry
  StrCpy $2 0
  !insertmacro AddSectionSize ${SecMain}
  !insertmacro AddSectionSize ${SecClap}
  !insertmacro AddSectionSize ${SecPresets}
  !insertmacro AddSectionSize ${SecManual}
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
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "SorvikMadeCLAPFolder" $madeClapDir
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "SorvikMadePresetFolder" $madePresetRoot
FunctionEnd

; Before anything is removed: as the setup program does, asks the user to
; close the programs that have Sorvik open; Cancel, and a silent uninstall at
; once, leave Sorvik installed and its entry in place.
Function un.WaitUntilRemovable
  ${Do}
    Call un.FindFileInUse
    ${If} $inUse == ""
      Return
    ${EndIf}
    DetailPrint "In use by another program: $inUse"
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Sorvik cannot be uninstalled while a program is using it:$\r$\n$\r$\n$inUse$\r$\n$\r$\nClose the programs that use Sorvik (your DAW or other plug-in hosts) and click Retry, or click Cancel to keep Sorvik installed." /SD IDCANCEL IDRETRY`
      DetailPrint "Sorvik is in use. It was left installed."
      SetErrorLevel ${EXIT_IN_USE}
      Abort
    ${EndIf}
  ${Loop}
FunctionEnd

!macro RemovePreset NAME
  Delete "${PRESET_DIR}\${NAME}"
!macroend

; Removes what the install put there and nothing else: a preset a user saved
; beside the factory ones keeps its file and its folders.
Section "Uninstall"
  Call un.WaitUntilRemovable
  ReadRegDWORD $madeVst3Dir HKLM "${UNINSTALL_KEY}" "SorvikMadeVST3Folder"
  ReadRegDWORD $madeClapDir HKLM "${UNINSTALL_KEY}" "SorvikMadeCLAPFolder"
  ReadRegDWORD $madePresetRoot HKLM "${UNINSTALL_KEY}" "SorvikMadePresetFolder"

  RMDir /r "${BUNDLE_DIR}"
  ${If} $madeVst3Dir == 1
    RMDir "${VST3_DIR}"
  ${EndIf}
  Delete "${CLAP_FILE}"
  ${If} $madeClapDir == 1
    RMDir "${CLAP_DIR}"
  ${EndIf}

  !insertmacro ForEachPreset RemovePreset
  RMDir "${PRESET_DIR}"
  RMDir "${PRESET_ROOT}\${VENDOR}"
  ${If} $madePresetRoot == 1
    RMDir "${PRESET_ROOT}"
  ${EndIf}

  Delete "${MANUAL_SHORTCUT}"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  Delete "$INSTDIR\${MANUAL}.html"
  Delete "$INSTDIR\${MANUAL}.pdf"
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
