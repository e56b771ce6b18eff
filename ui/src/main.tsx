import "@/styles/index.css";
import { showPrerenderedView } from "@/app/showPrerenderedView";

// The window shows its first view from the page itself while the app's script, which takes longer
// to run than that view to paint, loads behind it.
void showPrerenderedView(document).then(() => import("@/app/mountPage"));
