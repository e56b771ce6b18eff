// The player's choice of game folder: it becomes the frame's and is kept for the next start-up,
// which asks the shell for it first (the search cannot know a folder on a disk of their own).
import { useCallback } from "react";
import { useFrame } from "@/shared/useFrame";
import { STORAGE_KEYS, writeStoredText } from "@/shared/storage";

export function useChooseWowPath() {
  const { setWowPath } = useFrame();
  return useCallback(
    (folder: string) => {
      setWowPath(folder);
      writeStoredText(STORAGE_KEYS.chosenWowPath, folder);
    },
    [setWowPath],
  );
}
