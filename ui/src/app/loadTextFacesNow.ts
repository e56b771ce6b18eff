// Imported first by the page's entry, so the faces start loading before the rest of the script runs.
import { textFacesReady } from "@/app/textFaces";

export const pageTextFacesReady = textFacesReady(document);
