// Picks the game folder with the shell's dialog, opened at the folder set now (the shell opens it at
// the home folder when there is none), and chooses the folder the shell settles on.
import { useCallback } from "react";
import { useFrame } from "@/shared/useFrame";
import { ipcApi, shellApi } from "@/native/ipcApi";
import { useChooseWowPath } from "@/features/wow-path/useChooseWowPath";

const FOLDER_PICKER_TITLE = "Select World of Warcraft _retail_ Folder";

export function useWowFolderPicker() {
  const { get, setStatusText } = useFrame();
  const chooseWowPath = useChooseWowPath();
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
    chooseWowPath(folder);
    setStatusText("WoW folder selected.");
    return folder;
  }, [get, chooseWowPath, setStatusText]);
}
