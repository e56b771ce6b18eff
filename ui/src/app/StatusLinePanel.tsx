import { useReadGameFolder, useScanResults, useStatusLine } from "@/shared/useFrame";
import type { ViewId } from "@/shared/viewId";
import { StatusLine } from "@/app/StatusLine";
import { useScan } from "@/features/readiness/useScan";

// The status line on the frame's store: what its operations say, the folder start-up read, and the
// last scan's warnings and readiness.
export function StatusLinePanel({ view }: { view: ViewId }) {
  const { statusText, busy } = useStatusLine();
  const folder = useReadGameFolder();
  const warningCount = useScanResults().latestWarnings.length;
  const readiness = useScan().summary.state;
  return (
    <StatusLine
      view={view}
      readiness={readiness}
      statusText={statusText}
      busy={busy}
      folder={folder}
      warningCount={warningCount}
    />
  );
}
