// Picks the game folder with the shell's dialog, opened at the folder set now (the shell opens it at
// the home folder when there is none), and keeps the folder the shell settles on.
import { useCallback } from "react";
import { useFrame } from "@/shared/useFrame";
import { ipcApi, shellApi } from "@/native/ipcApi";

const FOLDER_PICKER_TITLE = "Select World of Warcraft _retail_ Folder";

export function useWowFolderPicker() {
  const { get, setWowPath, setStatusText } = useFrame();
  return useCallback(async (): Promise<string | null> => {
    const picked = await shellApi.openDialog({
      directory: true,
      multiple: false,
      title: FOLDER_PICKER_TITLE,
      defaultPath: get().wowPath || undefined,
    });
    const path = Array.isArray(picked) ? (picked[0] ?? null) : picked;
    if (!path) return null;
    const folder = (await ipcApi.normalizeWowPath(path)) ?? path;
    setWowPath(folder);
    setStatusText("WoW folder selected.");
    return folder;
  }, [get, setWowPath, setStatusText]);
}
