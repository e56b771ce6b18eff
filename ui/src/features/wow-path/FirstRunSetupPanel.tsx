import { useGameFolder } from "@/shared/useFrame";
import { FirstRunSetup } from "@/features/wow-path/FirstRunSetup";
import { useChooseWowPath } from "@/features/wow-path/useChooseWowPath";
import { useWowFolderPicker } from "@/features/wow-path/useWowFolderPicker";
import { useWowPathDetection } from "@/features/wow-path/useWowPathDetection";

// The first-run setup on the frame's game folder: a folder found or picked is the player's choice.
export function FirstRunSetupPanel({ onComplete }: { onComplete: () => void }) {
  const wowPath = useGameFolder();
  const detection = useWowPathDetection(useChooseWowPath());
  const browse = useWowFolderPicker();
  return <FirstRunSetup wowPath={wowPath} detection={detection} onBrowse={browse} onComplete={onComplete} />;
}
